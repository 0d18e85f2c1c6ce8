/*
 * Shows a warning in one of two ways, depending on whether the caller lets the user disable it.
 * The plain box's answer is ignored, so that path reports true; the other goes through the free
 * function below, which can also be called without the class and reports false when the dialog is
 * declined.
 */
#include "qvcore/frame/warnings.h"

#include "qvcore/foundation/imessagebox.h"
#include "qvcore/frame/iframehost.h"

namespace qv {
namespace {
constexpr std::uint32_t kOkButtonNoIcon = 0;
}  // namespace

Warnings::Warnings(gsl::not_null<IFrameHost*> host, gsl::not_null<IMessageBox*> messageBox,
                   IQVBaseWindow* owner)
    : host_(host), messageBox_(messageBox), owner_(owner) {}

bool Warnings::ShowWarning(const std::string& text, IQVBaseWindow::CanDisableWarning choice,
                           const IQVBaseWindow::WarningGetter& isOn,
                           const IQVBaseWindow::WarningSetter& setOn) {
  const std::string caption = host_->GetCaption();
  if (choice != IQVBaseWindow::CanDisableWarning::Yes) {
    messageBox_->Show(owner_, text, caption, kOkButtonNoIcon);
    return true;
  }
  return ShowWarningDialog(*host_, caption, text, isOn, setOn);
}

bool ShowWarningDialog(IFrameHost& host, const std::string& caption, const std::string& text,
                       const IQVBaseWindow::WarningGetter& isOn,
                       const IQVBaseWindow::WarningSetter& setOn) {
  // An empty getter counts as switched on, so the dialog is shown.
  if (isOn && !isOn()) return true;
  bool dontShowAgain = false;
  // Returning here drops a ticked box: a declined dialog leaves the warning on.
  if (!host.RunWarningDialog(caption, text, dontShowAgain)) return false;
  if (dontShowAgain && setOn) setOn(false);
  return true;
}

}  // namespace qv
