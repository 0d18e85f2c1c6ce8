#include "gui/frame/frameremotecontrol.h"

#include <utility>

#include "notifier/inotifier.h"
#include "qvcore/context/iqvcontext.h"
#include "qvcore/frame/framecommands.h"
#include "qvcore/frame/remotemessageparser.h"

namespace qv::gui {

FrameRemoteControl::FrameRemoteControl(gsl::not_null<IQVContext*> context) : context_(context) {}

FrameRemoteControl::~FrameRemoteControl() { StopRemote(); }

void FrameRemoteControl::ListenToRemote(RemoteMessageParser& parser, FrameCommands& commands,
                                        std::function<void()> stopListener) {
  stopListener_ = std::move(stopListener);
  remote_ =
      parser.Connect([&commands, notifier = context_->GetNotifier()](const RemoteMessage& message) {
        if (notifier) RemoteMessageParser::Deliver(message, commands, *notifier);
      });
}

void FrameRemoteControl::StopRemote() {
  if (stopListener_) std::exchange(stopListener_, nullptr)();
  remote_.disconnect();
}

}  // namespace qv::gui
