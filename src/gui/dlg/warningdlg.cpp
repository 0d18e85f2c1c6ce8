/*
 * Shows a warning and turns the user's answer into a go-ahead and, if asked, a switched-off
 * warning.
 */
#include "gui/dlg/warningdlg.h"

#include <memory>

#include "qvcore/dlg/warningform.h"

namespace qv::dlg {

WarningDlg::WarningDlg(wxWindow* parent, records::WarningArgs& args, const std::string& caption)
    : FormDialog(parent, std::make_unique<WarningForm>(args)) {
  GetForm().SetCaption(caption);
}

bool ShowWarningDialog(wxWindow* parent, const std::string& caption, const std::string& text,
                       const std::function<bool()>& isEnabled,
                       const std::function<void(bool)>& setEnabled) {
  if (!isEnabled()) return true;
  records::WarningArgs args{text, false};
  WarningDlg dialog(parent, args, caption);
  if (dialog.Run() != gui::kDialogOk) return false;
  // Reached only after OK, so a ticked box followed by Cancel leaves the warning on.
  if (args.dontShowAgain) setEnabled(false);
  return true;
}

}  // namespace qv::dlg
