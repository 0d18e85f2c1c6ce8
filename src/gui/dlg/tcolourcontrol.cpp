/*
 * Keeps one colour value and paints it as a filled rectangle with a black outline; a new colour
 * triggers a repaint.
 */
#include "gui/dlg/tcolourcontrol.h"

#include <wx/dcclient.h>

namespace qv::gui {

TColourControl::TColourControl(wxWindow* parent, int id, std::uint32_t colour)
    : wxPanel(parent, id, wxDefaultPosition, parent->FromDIP(wxSize(48, 20))), colour_(colour) {
  Bind(wxEVT_PAINT, &TColourControl::OnPaint, this);
}

void TColourControl::SetColour(std::uint32_t colour) {
  colour_ = colour;
  Refresh(true);
}

void TColourControl::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  wxColour colour;
  // The mask drops the top byte and red is the lowest: 0xFF0000FF becomes 0x0000FF, pure red.
  colour.SetRGB(colour_ & 0xFFFFFF);
  dc.SetBrush(wxBrush(colour));
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawRectangle(GetClientRect());
}

}  // namespace qv::gui
