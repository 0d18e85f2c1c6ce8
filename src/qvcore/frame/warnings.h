#pragma once
// The frame's warnings: a plain box for a warning the user cannot switch off, the warning
// dialog with its "Don't show me this message again" box for one he can.

#include <gsl/pointers>
#include <string>

#include "qvcore/services/iqvbasewindow.h"

namespace qv {

class IFrameHost;
class IMessageBox;

class Warnings {
 public:
  // Nothing is owned. owner is the window the boxes belong to.
  Warnings(gsl::not_null<IFrameHost*> host, gsl::not_null<IMessageBox*> messageBox,
           IQVBaseWindow* owner);

  // The warning under the frame's current caption (see IQVBaseWindow::ShowWarning).
  bool ShowWarning(const std::string& text, IQVBaseWindow::CanDisableWarning choice,
                   const IQVBaseWindow::WarningGetter& isOn,
                   const IQVBaseWindow::WarningSetter& setOn);

 private:
  gsl::not_null<IFrameHost*> host_;
  gsl::not_null<IMessageBox*> messageBox_;
  IQVBaseWindow* owner_;
};

// The warning dialog's rule: true at once when the warning is switched off; otherwise the
// dialog's answer, switching the warning off when OK comes with the box ticked.
bool ShowWarningDialog(IFrameHost& host, const std::string& caption, const std::string& text,
                       const IQVBaseWindow::WarningGetter& isOn,
                       const IQVBaseWindow::WarningSetter& setOn);

}  // namespace qv
