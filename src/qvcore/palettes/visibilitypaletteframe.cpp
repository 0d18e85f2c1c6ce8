/*
 * Passes each palette-frame call on to FrameVisibility and keeps no current palette of its own
 * that could fall out of step.
 */
#include "qvcore/palettes/visibilitypaletteframe.h"

#include "qvcore/frame/framevisibility.h"

namespace qv {

void VisibilityPaletteFrame::SetCurrentPalette(IPalette* palette) {
  visibility_->SetCurrentPalette(palette);
}

IPalette* VisibilityPaletteFrame::GetCurrentPalette() const {
  return visibility_->GetCurrentPalette();
}

void VisibilityPaletteFrame::TogglePalette(PaletteKind palette) {
  visibility_->TogglePalette(palette);
}

}  // namespace qv
