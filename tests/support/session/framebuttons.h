#pragma once
// Where the program's frame shows its buttons on the screen, worked out from the page
// window's place with the frame's own layout tables: the tool bar's buttons and a palette's
// bit buttons, so that a session clicks them as a user would.

#include "qvcore/palettes/palettebutton.h"
#include "support/session/screenimage.h"

namespace qv::test {

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The centre of the tool bar button that makes the tool current (tool ids as the tool
// factory numbers them: 1 pointer, 2 note, 4 tie, 10 beam, 13 lyric). `page` is the page
// window's place with every bar shown. Throws std::invalid_argument for a tool without one.
[[nodiscard]] ScreenPoint ToolButtonCentre(const ScreenRect& page, int toolId);

// The centre of a palette's button, given the palette window's place on the screen.
[[nodiscard]] ScreenPoint PaletteButtonCentre(const ScreenRect& palette,
                                              const PaletteButton& button);

}  // namespace qv::test
