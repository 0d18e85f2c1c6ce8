#pragma once
// Tools > Auto Layout: the options dialog (its choices kept under "Dialogs.AutoLayout.*"),
// then the auto-layout job over the selection on the window thread, step by step, with the
// progress box showing each step and its Cancel honoured between steps. The whole run is one
// undo step "Auto Layout"; display updates wait until it ends and the page is rebuilt once.
// It runs as the operation "Auto Layout": a termination signal stops it at its next stop point
// (StoppedBySignal) for the action guard to undo. Window thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/frame/editcommandservices.h"
#include "qvcore/frame/linkchecks.h"
#include "qvcore/records/autolayoutargs.h"
#include "qvcore/services/iprocessdlg.h"

namespace qv {

class CommandRouter;
class IConfig;

class AutoLayoutCommand {
 public:
  class IDialogs {
   public:
    virtual ~IDialogs() = default;
    // The options dialog over the record, its resolutions the note-duration names in table
    // order. True for OK.
    virtual bool RunAutoLayout(records::AutoLayoutArgs& args) = 0;
    // The progress box, shown; empty when none can be made.
    virtual std::unique_ptr<IProcessDlg> OpenProgressBox() = 0;
  };

  // setRunning marks the frame busy (true) and idle again; warn asks the beam question.
  AutoLayoutCommand(EditCommandServices services, IDialogs* dialogs,
                    std::function<void(bool)> setRunning, WarningCallback warn);

  void Register(CommandRouter& router);

  void CMAutoLayout();

 private:
  void Run(const records::AutoLayoutArgs& args);

  EditCommandServices services_;
  IDialogs* dialogs_;
  std::function<void(bool)> setRunning_;
  WarningCallback warn_;
};

}  // namespace qv
