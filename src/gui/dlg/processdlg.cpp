/*
 * Shows one line of progress text, set directly or through the event queue.
 */
#include "gui/dlg/processdlg.h"

#include <wx/stattext.h>

#include "gui/dlg/dialogbuilder.h"
#include "qvcore/dlg/boxtables.h"

namespace qv::dlg {
namespace {

constexpr std::size_t kProcessTextLimit = 255;

}  // namespace

ProcessDlg::ProcessDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(ProcessBoxTable().caption.data()),
               wxDefaultPosition, wxDefaultSize, wxCAPTION) {
  const gui::ControlWindows controls = gui::BuildDialogControls(*this, ProcessBoxTable());
  text_ = static_cast<wxStaticText*>(controls.at(kProcessText));
  SetMinClientSize(FromDIP(wxSize(280, -1)));
  Fit();
}

void ProcessDlg::SetText(const std::string& text) {
  text_->SetLabelText(wxString::FromUTF8(text.substr(0, kProcessTextLimit)));
  // A new label may need another width, so the sizer places it again.
  Layout();
}

void ProcessDlg::PostText(std::string text) {
  // The queued call owns its text, so the caller's string may be gone when the event loop runs it.
  CallAfter([this, text = std::move(text)] { SetText(text); });
}

// Undoes the ampersand escaping of SetLabelText, so "A & B" comes back unchanged.
std::string ProcessDlg::GetText() const { return text_->GetLabelText().utf8_string(); }

}  // namespace qv::dlg
