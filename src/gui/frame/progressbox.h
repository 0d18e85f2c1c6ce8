#pragma once
// The "Processing..." box as a long job sees it: its text line, a Cancel button the job reads
// between its steps, and the window messages pumped meanwhile (only the box takes input then).
// Shown when made, destroyed with the object. Window thread only.

#include "qvcore/services/iprocessdlg.h"

class wxWindow;

namespace qv::dlg {
class ProcessDlg;
}  // namespace qv::dlg

namespace qv::gui {

class ProgressBox final : public IProcessDlg {
 public:
  explicit ProgressBox(wxWindow* parent);
  ~ProgressBox() override;
  ProgressBox(const ProgressBox&) = delete;
  ProgressBox& operator=(const ProgressBox&) = delete;

  void SetText(const std::string& text) override;
  void PostProgress(std::intptr_t wParam, std::intptr_t lParam) override;
  void PumpMessages() override;
  [[nodiscard]] bool IsCancelled() const override { return cancelled_; }

  [[nodiscard]] dlg::ProcessDlg& GetDialog() { return *dialog_; }

 private:
  dlg::ProcessDlg* dialog_;
  bool cancelled_ = false;
};

}  // namespace qv::gui
