#pragma once
// The main window's remote control: the remote messages, delivered on the window thread to the
// frame's commands. Going away, it stops the listener first, so no text arrives for a frame
// that is gone. Window thread only.

#include <boost/signals2/connection.hpp>
#include <functional>
#include <gsl/pointers>

namespace qv {
class FrameCommands;
class IQVContext;
class RemoteMessageParser;
}  // namespace qv

namespace qv::gui {

class FrameRemoteControl {
 public:
  // Nothing is owned.
  explicit FrameRemoteControl(gsl::not_null<IQVContext*> context);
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
  gsl::not_null<IQVContext*> context_;
  std::function<void()> stopListener_;
  boost::signals2::scoped_connection remote_;
};

}  // namespace qv::gui
