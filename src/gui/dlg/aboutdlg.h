#pragma once
// The About box (resource 4009, "About Quavermint Solo"): the product name, the build lines
// of the record and three web links, on white under a banner of staff lines as wide as the box.
// Construct with the parent window and the record; Run() shows it; nothing is read back.

#include "gui/dlg/formdialog.h"
#include "qvcore/records/aboutargs.h"

namespace qv::dlg {

class AboutDlg final : public gui::FormDialog {
 public:
  AboutDlg(wxWindow* parent, records::AboutArgs& args);

  static constexpr int kBannerHeight = 56;

 protected:
  void SetupWindow() override;

 private:
  void OnPaint(wxPaintEvent& event);
};

}  // namespace qv::dlg
