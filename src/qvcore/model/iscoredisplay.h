#pragma once
// What the model asks of whatever shows the score: a rebuild and repaint after a change of
// layout, one object repainted or taken off the page, the shown selection dropped, the guides
// of a drag, symbol glyphs and the wait cursor. Window thread only.

#include <memory>

#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/geometry.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv {

class MusicObjectImpl;

class IScoreDisplay {
 public:
  virtual ~IScoreDisplay() = default;

  // The next paint rebuilds every display object; the page window, when there is one, is
  // invalidated.
  virtual void RebuildAndRepaint() = 0;
  // Invalidates the page area of the object's display objects.
  virtual void RepaintObject(const std::shared_ptr<MusicObjectImpl>& object) = 0;
  // Removes the object's display objects and invalidates their area of the page.
  virtual void ClearObjectFromDisplay(const std::shared_ptr<MusicObjectImpl>& object) = 0;
  // Drops the highlighting of the shown objects.
  virtual void ClearShownSelection() = 0;
  // Dotted guides across and down the page through the point, drawn in inverting mode;
  // nothing without a page window.
  virtual void DrawDragGuides(gdi::DeviceContext& dc, const geom::Point<int>& at) = 0;
  // False until the page window is made: glyphs have nowhere to go then.
  [[nodiscard]] virtual bool CanDrawSymbols() = 0;
  // The symbol's glyph in the page window's music fonts.
  virtual void DrawSymbol(gdi::DeviceContext& dc, SymbolIndex symbol,
                          const geom::Point<int>& at) = 0;
  // The wait cursor over the page window while a long edit runs, and the normal one again;
  // nothing without a page window.
  virtual void ShowWaitCursor(bool show) = 0;
};

}  // namespace qv
