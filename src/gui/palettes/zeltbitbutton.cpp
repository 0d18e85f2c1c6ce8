/*
 * Draws a bitmap button by hand and turns a press and release inside it into a wxEVT_BUTTON for
 * the parent. The bitmap and the frame depend only on the state set through SetState, so a click
 * changes nothing to see until the owner answers it. The mouse is captured from press to release,
 * so a release outside still arrives and cancels the click.
 */
#include "gui/palettes/zeltbitbutton.h"

#include <wx/dcbuffer.h>

#include <cmath>

#include "gui/palettes/buttonbitmaps.h"
#include "qvcore/palettes/barcolours.h"
#include "qvcore/palettes/palettebutton.h"

namespace qv {

namespace {

wxColour BarWxColour(gdi::ColorRef colour) {
  return {static_cast<unsigned char>(gdi::RedOf(colour)),
          static_cast<unsigned char>(gdi::GreenOf(colour)),
          static_cast<unsigned char>(gdi::BlueOf(colour))};
}

}  // namespace

wxColour BarBackground() { return BarWxColour(kBarBackground); }

ZeltBitButton::ZeltBitButton(wxWindow* parent, int commandId, const wxRect& rect,
                             std::uint16_t bitmapId, std::uint16_t pressedBitmapId,
                             std::uint16_t alternateBitmapId)
    : wxWindow(parent, commandId, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE),
      bitmapId_(bitmapId),
      pressedBitmapId_(pressedBitmapId),
      alternateBitmapId_(alternateBitmapId) {
  // Needed by wxAutoBufferedPaintDC in OnPaint; Paint fills the whole background itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(BarBackground());
  // Its command's enabler greys it at idle.
  SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_UI_UPDATES);
  Bind(wxEVT_PAINT, &ZeltBitButton::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &ZeltBitButton::OnLeftDown, this);
  // wx reports the second press of a quick pair as a double click and not as a press. Without this
  // binding every second click of a fast series would be lost.
  Bind(wxEVT_LEFT_DCLICK, &ZeltBitButton::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &ZeltBitButton::OnLeftUp, this);
  // Forgets the press when the system takes the mouse away, so a later release does not count as a
  // click. The capture is already gone and must not be released here.
  Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { mouseDown_ = false; });
}

void ZeltBitButton::SetState(int state) {
  if (state == state_) return;
  state_ = state;
  Refresh(false);
}

std::uint16_t ZeltBitButton::BitmapForState() const {
  // The qualified name picks the free function; without it the call would find this method.
  return qv::BitmapForState({0, 0, 0, bitmapId_, pressedBitmapId_, alternateBitmapId_}, state_);
}

void ZeltBitButton::OnPaint(wxPaintEvent& /*event*/) {
  wxAutoBufferedPaintDC dc(this);
  // The scale is rounded to a whole number of at least 1: 1.25 gives 1 and 1.5 gives 2.
  const int scale = std::max(1, static_cast<int>(std::lround(GetContentScaleFactor())));
  Paint(dc, GetClientSize(), state_, gui::ButtonBitmaps::Get(BitmapForState(), scale));
}

void ZeltBitButton::Paint(wxDC& dc, const wxSize& size, int state, const wxBitmap& bitmap) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(BarBackground()));
  dc.DrawRectangle(0, 0, size.x, size.y);
  if (state != 0) {
    dc.SetPen(wxPen(BarWxColour(kButtonFramePen), 1));
    dc.SetBrush(wxBrush(BarWxColour(kButtonHighlight)));
    // With a margin of 3 the frame starts at 1 and is 2 pixels smaller than the button: a button
    // 24 wide gets a frame 22 wide, with one pixel free on each side.
    dc.DrawRoundedRectangle(kMargin - 2, kMargin - 2, size.x + 4 - 2 * kMargin,
                            size.y + 4 - 2 * kMargin, 1);
  }
  if (!bitmap.IsOk()) return;
  // The logical width is used because a bitmap for a scaled display has more pixels than it
  // covers. One 16 wide in a button 24 wide is drawn at x 4.
  const int width = static_cast<int>(std::lround(bitmap.GetLogicalWidth()));
  dc.DrawBitmap(bitmap, (size.x - width) / 2, kMargin, true);
}

void ZeltBitButton::OnLeftDown(wxMouseEvent& /*event*/) {
  mouseDown_ = true;
  CaptureMouse();
}

void ZeltBitButton::OnLeftUp(wxMouseEvent& event) {
  // The capture is released before anything else, so it is not still held while the parent handles
  // the click.
  if (HasCapture()) ReleaseMouse();
  if (!mouseDown_) return;
  mouseDown_ = false;
  if (!GetClientRect().Contains(event.GetPosition())) return;
  wxCommandEvent click(wxEVT_BUTTON, GetId());
  click.SetEventObject(this);
  // The parent handles the click before this call returns, and nothing of the button is used after
  // it.
  GetParent()->GetEventHandler()->ProcessEvent(click);
}

}  // namespace qv
