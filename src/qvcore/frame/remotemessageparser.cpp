/*
 * Maps received texts to window messages and carries them from the listener to the frame.
 * MessageParser decides whether a text yields a message, Post moves it to the window thread and
 * fires the signal there, and Deliver, called by the connected receiver, hands it to the frame's
 * commands. A text that fails a check is logged and posts nothing.
 */
#include "qvcore/frame/remotemessageparser.h"

#include <string>
#include <utility>

#include "common/log.h"
#include "common/loglines.h"
#include "notifier/inotifier.h"
#include "notifier/iwindowdispatcher.h"
#include "qvcore/context/remotecommand.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/frame/framecommands.h"

namespace qv {
RemoteMessageParser::RemoteMessageParser(gsl::not_null<IWindowDispatcher*> dispatcher)
    : dispatcher_(dispatcher) {}

void RemoteMessageParser::MessageParser(const std::string& text) {
  const std::string received = text;
  // A client's bytes reach the log cut short and with their control bytes escaped.
  const std::string logged = StringUtils::LoggedText(received);
  const RemoteCommand command = ParseRemoteCommand(received, [&logged](const Error& error) {
    QV_LOG_ERROR("error {} while parsing {}", StringUtils::LoggedText(error.description), logged);
  });
  // A valid command that carries a command code takes this branch whatever its kind, so the play
  // position below is reached only without one.
  if (command.valid && command.hasCommandCode) {
    QV_LOG_DEBUG("calling  PostMessage(WM_COMMAND, CM_REFRESH)");
    Post({RemoteCommandMessage(command.messageKind), RemoteCommandId(command.commandCode)});
  } else if (command.valid && command.messageKind == RemoteMessageKind::PlayTick) {
    QV_LOG_DEBUG("calling  PostMessage(WM_FIRST + command, ?)");
    // The argument is converted and range-checked here, so Deliver can take the tick as it is.
    if (const auto tick = RemoteTickArgument(command.argument)) {
      Post({RemoteCommandMessage(command.messageKind), *tick});
    } else {
      QV_LOG_ERROR("remote play position {} is not a number in range: {}",
                   StringUtils::LoggedText(command.argument), tick.error().description);
    }
  } else if (command.valid) {
    QV_LOG_WARN("remote window command without a command number ignored");
  }
  // Reached on every path, so refused texts are logged as received too.
  QV_LOG_INFO(loglines::kListenerReceived, logged);
}

void RemoteMessageParser::Post(RemoteMessage message) {
  // The message is captured by value, since the task may run after this call has returned.
  dispatcher_->Post([weak = std::weak_ptr<Signal>(signal_), message] {
    if (const auto signal = weak.lock()) (*signal)(message);
  });
}

boost::signals2::connection RemoteMessageParser::Connect(Receiver receiver) {
  return signal_->connect(std::move(receiver));
}

void RemoteMessageParser::Deliver(const RemoteMessage& message, FrameCommands& commands) {
  // Messages with any other number than these two are ignored.
  if (message.message == kWindowCommandMessage) {
    commands.Run(message.wParam);
  } else if (message.message == kPlayTickMessage) {
    (void)commands.GetActionGuard().Run("Remote play position", [&commands, &message] {
      // Going through 32 unsigned bits keeps a negative tick from filling the upper half of the
      // word: -1 becomes 4294967295, which the play-tick message prints as "-1".
      commands.GetPlayMessages().EvPlayTick(static_cast<std::uint32_t>(message.wParam));
    });
  }
}

}  // namespace qv
