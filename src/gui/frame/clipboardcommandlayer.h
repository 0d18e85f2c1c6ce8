#pragma once
// The frame's clipboard, picture, printing and auto-layout commands with what they need of
// the windows: the toolkit's clipboard, their dialogs and the message box.
//
//   clipboard_ = std::make_unique<gui::ClipboardCommandLayer>(this, context_,
//                                                             commands_->GetCommands(), this);
//   clipboard_->Register(commands_->GetCommands().GetRouter());

#include <gsl/pointers>

#include "gui/frame/outputdialogs.h"
#include "gui/frame/toolkitclipboard.h"
#include "platform/ui/messageboxservice.h"
#include "qvcore/frame/autolayoutcommand.h"
#include "qvcore/frame/clipboardcommands.h"
#include "qvcore/frame/metafileexport.h"
#include "qvcore/frame/printcommands.h"

class wxFrame;

namespace qv {
class CommandRouter;
class FrameCommands;
class IQVBaseWindow;
class IQVContext;
}  // namespace qv

namespace qv::gui {

class ClipboardCommandLayer {
 public:
  // Nothing is owned; the frame, the context (with its notifier) and the frame's commands
  // outlive the layer. owner is the frame as the model sees it.
  ClipboardCommandLayer(gsl::not_null<wxFrame*> frame, gsl::not_null<IQVContext*> context,
                        FrameCommands& commands, IQVBaseWindow* owner);

  void Register(CommandRouter& router);

  [[nodiscard]] OutputDialogs& GetDialogs() { return dialogs_; }
  [[nodiscard]] ClipboardCommands& GetClipboardCommands() { return clipboardCommands_; }
  [[nodiscard]] MetafileExport& GetMetafileExport() { return picture_; }
  [[nodiscard]] PrintCommands& GetPrintCommands() { return print_; }

 private:
  ui::MessageBoxService messageBox_;
  ToolkitClipboard clipboard_;
  OutputDialogs dialogs_;
  EditCommandServices services_;
  MetafileExport picture_;
  ClipboardCommands clipboardCommands_;
  PrintCommands print_;
  AutoLayoutCommand autoLayout_;
};

}  // namespace qv::gui
