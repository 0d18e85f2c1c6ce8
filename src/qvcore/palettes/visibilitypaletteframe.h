/*
 * Adapts FrameVisibility to the IPaletteFrame interface, so palettes can depend on the interface
 * alone.
 */
#pragma once
// The frame's visibility commands as the palettes' frame.

#include <gsl/pointers>

#include "qvcore/palettes/ipaletteframe.h"

namespace qv {

class FrameVisibility;

class VisibilityPaletteFrame final : public IPaletteFrame {
 public:
  explicit VisibilityPaletteFrame(gsl::not_null<FrameVisibility*> visibility)
      : visibility_(visibility) {}

  void SetCurrentPalette(IPalette* palette) override;
  [[nodiscard]] IPalette* GetCurrentPalette() const override;
  void TogglePalette(PaletteKind palette) override;

 private:
  // Not owned: the FrameVisibility must outlive this object.
  gsl::not_null<FrameVisibility*> visibility_;
};

}  // namespace qv
