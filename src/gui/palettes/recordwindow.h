#pragma once
// The record-range strip under the position bar: triangles at the record-from and record-to
// markers; dragging one and letting go sets both markers in order. Window thread only.

#include <wx/window.h>

#include <functional>

#include "qvcore/palettes/recordstrip.h"

namespace qv::gui {

class RecordWindow final : public wxWindow {
 public:
  struct Actions {
    std::function<void(Tick tick)> showTickIfIdle;
    std::function<void()> becomePositionTarget;
    std::function<void(Tick from, Tick to)> setRecordRange;
  };

  RecordWindow(wxWindow* parent, Actions actions);

  // Places the markers from the song's extent and record markers.
  void Refresh(Tick extent, Tick recordFrom, Tick recordTo);
  // A position typed into the readout, for the marker last dragged.
  void TypePosition(Tick tick);

  [[nodiscard]] const RecordStrip& GetStrip() const { return strip_; }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  // The readout follows the dragged marker while nothing plays.
  void ShowDraggedTick();

  Actions actions_;
  RecordStrip strip_;
  Tick recordFrom_ = kNoTick;
  Tick recordTo_ = kNoTick;
};

}  // namespace qv::gui
