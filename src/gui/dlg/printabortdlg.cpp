/*
 * Builds a small captioned window from a control table and puts the cut text in its label. The
 * close handler then keeps the window up until its owner destroys it.
 */
#include "gui/dlg/printabortdlg.h"

#include <wx/stattext.h>

#include "gui/dlg/dialogbuilder.h"
#include "qvcore/dlg/boxtables.h"

namespace qv::dlg {
namespace {

constexpr std::size_t kTextLimit = 255;

wxString CaptionOf(const std::string& caption) {
  const std::string_view shown = caption.empty() ? PrintAbortBoxTable().caption : caption;
  return wxString::FromUTF8(shown.data(), shown.size());
}

}  // namespace

PrintAbortDlg::PrintAbortDlg(wxWindow* parent, const std::string& text, const std::string& caption)
    : wxDialog(parent, wxID_ANY, CaptionOf(caption), wxDefaultPosition, wxDefaultSize, wxCAPTION) {
  const gui::ControlWindows controls = gui::BuildDialogControls(*this, PrintAbortBoxTable());
  // SetLabelText shows an ampersand as typed, where SetLabel would take it as a mnemonic mark.
  static_cast<wxStaticText*>(controls.at(kPrintAbortText))
      ->SetLabelText(wxString::FromUTF8(text.substr(0, kTextLimit)));
  SetMinClientSize(FromDIP(wxSize(280, -1)));
  Fit();
  Bind(wxEVT_CLOSE_WINDOW, &PrintAbortDlg::OnClose, this);
}

// The box ends only when its owner destroys it.
void PrintAbortDlg::OnClose(wxCloseEvent& event) {
  // The event is not skipped, so the default close handling does not run either.
  if (event.CanVeto()) event.Veto();
}

}  // namespace qv::dlg
