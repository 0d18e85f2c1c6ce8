#pragma once
// The main window's transport and remote control: the transport model the player commands
// drive (until the player bar owns it) with the player's position and count-in reports fed
// back to it, and the remote messages, delivered on the window
// thread to the frame's commands. Going away, it stops the listener first, so no text
// arrives for a frame that is gone. Window thread only.

#include <boost/signals2/connection.hpp>

#include <functional>
#include <gsl/pointers>
#include <memory>

#include "platform/ui/windowdispatcher.h"

class wxWindow;

namespace qv {
class FrameCommands;
class IQVContext;
class IPlayWindowModel;
class PlayWindowModel;
class RemoteMessageParser;
}  // namespace qv

namespace qv::gui {

class FrameTransport {
 public:
  // frame owns the transport's boxes; nothing is owned.
  FrameTransport(gsl::not_null<wxWindow*> frame, gsl::not_null<IQVContext*> context);
  ~FrameTransport();
  FrameTransport(const FrameTransport&) = delete;
  FrameTransport& operator=(const FrameTransport&) = delete;

  [[nodiscard]] IPlayWindowModel* GetPlayModel();
  // Remote messages run through commands from now on; stopListener stops and joins the
  // listener when the remote control ends.
  void ListenToRemote(RemoteMessageParser& parser, FrameCommands& commands,
                      std::function<void()> stopListener);
  // Stops the listener and the delivery; safe to call again.
  void StopRemote();

 private:
  gsl::not_null<IQVContext*> context_;
  ui::WindowDispatcher dispatcher_;
  std::unique_ptr<PlayWindowModel> model_;
  std::function<void()> stopListener_;
  boost::signals2::scoped_connection playerEvents_;
  boost::signals2::scoped_connection remote_;
};

}  // namespace qv::gui
