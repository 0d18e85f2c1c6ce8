#pragma once
// Everything the main window needs for its commands, made in one step: the menu bar and keys,
// the command routing with its enablers, display updates through the event queue, warnings,
// help, the About box and the bar and palette toggles.
//
//   layer_ = std::make_unique<gui::FrameCommandLayer>(this, context, bars,
//                                                     [this] { LayoutChildren(); }, model, this);
//   layer_->GetCommands().SetFileHandler(fileHandler_.get());

#include <functional>
#include <gsl/pointers>
#include <memory>

#include "gui/frame/commandbinding.h"
#include "gui/frame/devicedialogs.h"
#include "gui/frame/editdialogs.h"
#include "gui/frame/framehost.h"
#include "platform/ui/messageboxservice.h"
#include "platform/ui/windowdispatcher.h"
#include "qvcore/frame/framecommands.h"

class wxFrame;

namespace qv {
class IQVBaseWindow;
class IQVContext;
}  // namespace qv

namespace qv::gui {

class FrameCommandLayer {
 public:
  // Nothing is owned; the frame, the context and the play model outlive the layer. The frame
  // must have its notifier in the context. owner is the frame as the model sees it.
  FrameCommandLayer(gsl::not_null<wxFrame*> frame, gsl::not_null<IQVContext*> context,
                    FrameBars bars, std::function<void()> layOut, IPlayWindowModel* playModel,
                    IQVBaseWindow* owner);

  [[nodiscard]] FrameCommands& GetCommands() { return *commands_; }
  [[nodiscard]] FrameHost& GetHost() { return host_; }
  [[nodiscard]] CommandBinding& GetBinding() { return *binding_; }
  // The frame's message boxes.
  [[nodiscard]] IMessageBox& GetMessageBox() { return messageBox_; }

 private:
  ui::MessageBoxService messageBox_;
  ui::WindowDispatcher dispatcher_;
  DeviceDialogs deviceDialogs_;
  FrameHost host_;
  EditDialogs editDialogs_;
  std::unique_ptr<FrameCommands> commands_;
  std::unique_ptr<CommandBinding> binding_;
};

}  // namespace qv::gui
