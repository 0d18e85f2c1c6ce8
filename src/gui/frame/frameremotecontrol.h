#pragma once
// The main window's remote control: the remote messages, delivered on the window thread to the
// frame's commands. Going away, it stops the listener first, so no text arrives for a frame
// that is gone. Window thread only.

#include <boost/signals2/connection.hpp>
#include <functional>

namespace qv {
class FrameCommands;
class RemoteMessageParser;
}  // namespace qv

namespace qv::gui {

class FrameRemoteControl {
 public:
  FrameRemoteControl() = default;
  ~FrameRemoteControl();
  FrameRemoteControl(const FrameRemoteControl&) = delete;
  FrameRemoteControl& operator=(const FrameRemoteControl&) = delete;

  // Remote messages run through commands from now on; stopListener stops and joins the
  // listener when the remote control ends.
  void ListenToRemote(RemoteMessageParser& parser, FrameCommands& commands,
                      std::function<void()> stopListener);
  // Stops the listener and the delivery; safe to call again.
  void StopRemote();

 private:
  std::function<void()> stopListener_;
  boost::signals2::scoped_connection remote_;
};

}  // namespace qv::gui
