#pragma once
// The modeless box shown while the current page is copied to the clipboard (resource 4004):
// "Copying to Clipboard" and the song's name, under the caption given ("Quavermint Solo" when
// empty). It has no buttons and no working close command; its owner destroys it.

#include <wx/dialog.h>

#include <string>

namespace qv::dlg {

class PrintAbortDlg final : public wxDialog {
 public:
  PrintAbortDlg(wxWindow* parent, const std::string& text, const std::string& caption);

 private:
  void OnClose(wxCloseEvent& event);
};

}  // namespace qv::dlg
