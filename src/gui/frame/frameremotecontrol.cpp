/*
 * Hands remote messages to the frame's commands and keeps the function that ends the listener,
 * which runs before the delivery is cut.
 */
#include "gui/frame/frameremotecontrol.h"

#include <utility>

#include "qvcore/frame/framecommands.h"
#include "qvcore/frame/remotemessageparser.h"

namespace qv::gui {

FrameRemoteControl::~FrameRemoteControl() { StopRemote(); }

void FrameRemoteControl::ListenToRemote(RemoteMessageParser& parser, FrameCommands& commands,
                                        std::function<void()> stopListener) {
  stopListener_ = std::move(stopListener);
  remote_ = parser.Connect([&commands](const RemoteMessage& message) {
    RemoteMessageParser::Deliver(message, commands);
  });
}

void FrameRemoteControl::StopRemote() {
  // The exchange empties the member before the call, so a second stop, as from the destructor,
  // finds nothing to run.
  if (stopListener_) std::exchange(stopListener_, nullptr)();
  remote_.disconnect();
}

}  // namespace qv::gui
