#pragma once
// Turns each text the remote-control listener receives into one message for the main frame:
// it parses and checks the text on the listener's thread and posts the message through the
// window dispatcher; on the window thread the frame runs the command or publishes the play
// position. Nothing from the network runs an arbitrary command: only Refresh, the tick
// display flip and a checked play position reach the frame.
//
//   RemoteMessageParser parser(&dispatcher);
//   context.StartServer(port, [&parser](std::string text) { parser.MessageParser(text); });
//   connection = parser.Connect([&](const RemoteMessage& m) { RemoteMessageParser::Deliver(m,
//   commands); });

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>
#include <cstdint>
#include <functional>
#include <gsl/pointers>
#include <memory>
#include <string>

namespace qv {

class FrameCommands;
class IWindowDispatcher;

// A window message: WM_COMMAND (273) with the command id, or the play-position message
// (1077) with the tick.
struct RemoteMessage {
  std::int32_t message = 0;
  std::int32_t wParam = 0;
  bool operator==(const RemoteMessage&) const = default;
};

class RemoteMessageParser {
 public:
  using Receiver = std::function<void(const RemoteMessage&)>;

  // The dispatcher is not owned and must outlive the parser.
  explicit RemoteMessageParser(gsl::not_null<IWindowDispatcher*> dispatcher);

  // Listener thread (any thread): parses one text, logs it and posts at most one message.
  void MessageParser(const std::string& text);

  // Window thread: messages posted from now on reach receiver there until the connection
  // ends; those posted while nothing is connected are dropped.
  [[nodiscard]] boost::signals2::connection Connect(Receiver receiver);

  // Window thread: a command message runs through the frame's commands, a play position goes
  // to the frame's play-tick message.
  static void Deliver(const RemoteMessage& message, FrameCommands& commands);

 private:
  using Signal = boost::signals2::signal<void(const RemoteMessage&)>;

  void Post(RemoteMessage message);

  gsl::not_null<IWindowDispatcher*> dispatcher_;
  // Posted tasks hold it weakly, so a task that outlives the parser does nothing.
  std::shared_ptr<Signal> signal_ = std::make_shared<Signal>();
};

}  // namespace qv
