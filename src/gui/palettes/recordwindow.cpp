/*
 * Draws the triangles of the two record markers and turns a drag of one into a new record range.
 * strip_ holds the positions and the state of the drag; this window feeds it the mouse, repaints
 * and passes the results out through actions_. A drag runs from OnLeftDown, which captures the
 * mouse, through OnMotion to OnLeftUp, the one place that reports a range.
 */
#include "gui/palettes/recordwindow.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace qv::gui {

namespace {

// One and a half arrow widths, multiplied before halving: 17 gives 51 / 2 = 25. Where the system
// has no such metric the value is not positive, and 16 gives 24.
int Margin() {
  const int arrow = wxSystemSettings::GetMetric(wxSYS_HSCROLL_ARROW_X);
  return 3 * (arrow > 0 ? arrow : 16) / 2;
}

}  // namespace

RecordWindow::RecordWindow(wxWindow* parent, Actions actions)
    : wxWindow(parent, wxID_ANY, wxPoint(175, 16), wxSize(200, 10), wxTAB_TRAVERSAL, "record"),
      actions_(std::move(actions)),
      strip_(Margin()) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(wxColour(192, 192, 192));
  Bind(wxEVT_PAINT, &RecordWindow::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &RecordWindow::OnLeftDown, this);
  Bind(wxEVT_MOTION, &RecordWindow::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &RecordWindow::OnLeftUp, this);
  // A lost capture ends the drag but drops the range that Release returns, so the song's markers
  // stay as they were.
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { strip_.Release(); });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    // The strip's positions depend on the width, so they are worked out again from the values of
    // the last Refresh.
    Refresh(strip_.Extent(), recordFrom_, recordTo_);
    event.Skip();
  });
}

void RecordWindow::Refresh(Tick extent, Tick recordFrom, Tick recordTo) {
  recordFrom_ = recordFrom;
  recordTo_ = recordTo;
  strip_.Refresh(extent, GetClientSize().GetWidth(), recordFrom, recordTo);
  wxWindow::Refresh();
}

void RecordWindow::TypePosition(Tick tick) {
  if (strip_.TypePosition(tick)) wxWindow::Refresh(false);
}

void RecordWindow::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  if (!strip_.Maps()) return;
  const int h = GetClientSize().GetHeight();
  const auto triangle = [&dc, h](int x) {
    // At a height of 10 a third is 3: the dark outline joins (x, 0), (x + 3, 9) and (x - 3, 9),
    // and the light one repeats it a pixel right and down.
    const int third = h / 3;
    const wxPoint dark[] = {{x, 0}, {x + third, h - 1}, {x - third, h - 1}, {x, 0}};
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLines(4, dark);
    const wxPoint light[] = {{x + 1, 1}, {x + 1 + third, h}, {x + 1 - third, h}, {x + 1, 1}};
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLines(4, light);
  };
  // The marker on top is drawn last, so it covers the other where they overlap.
  if (strip_.FromOnTop()) {
    triangle(strip_.To().x);
    triangle(strip_.From().x);
  } else {
    triangle(strip_.From().x);
    triangle(strip_.To().x);
  }
}

void RecordWindow::OnLeftDown(wxMouseEvent& event) {
  if (!strip_.Press(event.GetX())) return;
  CaptureMouse();
  ShowDraggedTick();
}

void RecordWindow::OnMotion(wxMouseEvent& event) {
  if (const auto old = strip_.Move(event.GetX(), GetClientSize().GetHeight())) {
    // The + 1 counts the right and bottom edges in: left 10 and right 16 are 7 columns.
    wxWindow::RefreshRect(
        wxRect(old->left, old->top, old->right - old->left + 1, old->bottom - old->top + 1));
    wxWindow::Refresh(false);
  }
  ShowDraggedTick();
  if (actions_.becomePositionTarget) actions_.becomePositionTarget();
}

void RecordWindow::ShowDraggedTick() {
  const auto tick = strip_.DraggedTick();
  if (tick && actions_.showTickIfIdle) actions_.showTickIfIdle(*tick);
}

void RecordWindow::OnLeftUp(wxMouseEvent&) {
  // A release can come without a press that hit a marker, and wx does not allow releasing a
  // capture the window does not hold.
  if (HasCapture()) ReleaseMouse();
  const auto range = strip_.Release();
  if (range && actions_.setRecordRange) actions_.setRecordRange(range->from, range->to);
}

}  // namespace qv::gui
