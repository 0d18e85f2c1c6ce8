/*
 * Shows a modeless box whose Cancel button sets a flag, which a job sees only if it calls
 * PumpMessages and then reads IsCancelled.
 */
#include "gui/frame/progressbox.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <string>

#include "common/log.h"
#include "gui/dlg/processdlg.h"

namespace qv::gui {

ProgressBox::ProgressBox(wxWindow* parent) : dialog_(new dlg::ProcessDlg(parent)) {
  auto* cancel = new wxButton(dialog_, wxID_CANCEL, "Cancel");
  // The event is not skipped, so the dialog's own cancel handling does not run and the box stays
  // until this object goes.
  cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { cancelled_ = true; });
  if (wxSizer* sizer = dialog_->GetSizer()) {
    sizer->Add(cancel, wxSizerFlags().Centre().Border(wxALL));
    dialog_->Fit();
  }
  dialog_->Show();
  dialog_->Update();
}

ProgressBox::~ProgressBox() { dialog_->Destroy(); }

void ProgressBox::SetText(const std::string& text) {
  QV_LOG_INFO("progress: {}", text);
  dialog_->SetText(text);
  dialog_->Update();
}

void ProgressBox::PostProgress(std::intptr_t wParam, std::intptr_t lParam) {
  // The numbers go to the log; the box does not change.
  QV_LOG_DEBUG("progress {} of {}", wParam, lParam);
}

void ProgressBox::PumpMessages() { wxSafeYield(dialog_, true); }

}  // namespace qv::gui
