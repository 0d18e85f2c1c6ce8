#pragma once
// What a palette asks of the main window: the current palette it keeps and announces, and
// the toggle of each palette's visibility. Window thread only.

#include "qvcore/frame/framechildren.h"

namespace qv {

class IPalette;

class IPaletteFrame {
 public:
  virtual ~IPaletteFrame() = default;
  // Announces "QVBaseWnd.CurrentPalette" only when the palette changes; null for none.
  virtual void SetCurrentPalette(IPalette* palette) = 0;
  [[nodiscard]] virtual IPalette* GetCurrentPalette() const = 0;
  // Shows a hidden palette or hides a shown one and records it in the configuration.
  virtual void TogglePalette(PaletteKind palette) = 0;
};

}  // namespace qv
