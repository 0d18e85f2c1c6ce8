/*
 * Leaves room above the form's controls for a painted banner and gives the links their addresses.
 * The constructor puts a spacer on top of the sizer, and the paint handler fills that strip, so
 * both must use the same scaled height.
 */
#include "gui/dlg/aboutdlg.h"

#include <wx/dcclient.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>

#include <memory>

#include "gui/palettes/zeltbitbutton.h"
#include "qvcore/dlg/aboutform.h"

namespace qv::dlg {
namespace {

struct LinkAddress {
  int id;
  const char* url;
};
constexpr LinkAddress kLinks[] = {
    {1004, "https://quavermint.org"},
    {1006, "https://quavermint.org/privacy"},
    {1005, "https://quavermint.org/support"},
};

constexpr int kStaffLines = 5;
constexpr int kLineGap = 7;

// The banner: five staff lines in the bar colour across the top of the box.
void DrawBanner(wxDC& dc, const wxSize& client, int height) {
  dc.SetBrush(wxBrush(BarBackground()));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(0, 0, client.GetWidth(), height);
  dc.SetPen(wxPen(wxColour(60, 70, 100)));
  // Centres the staff: a height of 56 gives (56 - 28) / 2 = 14, so the lines lie at 14, 21, 28, 35
  // and 42.
  const int top = (height - (kStaffLines - 1) * kLineGap) / 2;
  for (int line = 0; line < kStaffLines; ++line)
    dc.DrawLine(0, top + line * kLineGap, client.GetWidth(), top + line * kLineGap);
}

}  // namespace

AboutDlg::AboutDlg(wxWindow* parent, records::AboutArgs& args)
    : FormDialog(parent, std::make_unique<AboutForm>(args)) {
  SetBackgroundColour(*wxWHITE);
  GetSizer()->PrependSpacer(FromDIP(kBannerHeight));
  GetSizer()->SetSizeHints(this);
  Bind(wxEVT_PAINT, &AboutDlg::OnPaint, this);
}

void AboutDlg::SetupWindow() {
  for (const LinkAddress& link : kLinks)
    if (auto* control = dynamic_cast<wxHyperlinkCtrl*>(Control(link.id))) control->SetURL(link.url);
  Layout();
  GetSizer()->SetSizeHints(this);
}

void AboutDlg::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  DrawBanner(dc, GetClientSize(), FromDIP(kBannerHeight));
}

}  // namespace qv::dlg
