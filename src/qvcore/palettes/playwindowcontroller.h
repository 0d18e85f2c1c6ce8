#pragma once
// The player bar's rules over the transport model it owns: the five transport buttons, the
// buttons' pressed looks following the transport, the position controls refreshed when a play
// marker or the end of the song changes, the play position brought to the window thread, and
// the bounded stop before the main window closes.
//
// Threads: SetContext and the buttons run on the window thread, whose id SetContext keeps.
// "Play.Tick" may come from the play timer's thread: it only hands the tick to a forwarder
// that posts the latest one through the window-thread dispatcher. A transport event notified
// on another thread is posted there the same way.

#include <boost/signals2/connection.hpp>
#include <chrono>
#include <functional>
#include <gsl/pointers>
#include <memory>
#include <thread>
#include <vector>

#include "notifier/notifiertypes.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/types.h"

namespace qv {

class INotifier;
class IPlayWindowModel;
class IQVContext;
class IWindowDispatcher;
class TickForwarder;

// What the player bar's window does for its controller. Window thread only.
class IPlayWindowView {
 public:
  virtual ~IPlayWindowView() = default;
  virtual void SetTransportStates(bool playing, bool paused, bool recording) = 0;
  // The position bar's range, the record strip and the readout, read from the song.
  virtual void RefreshPositionControls() = 0;
  // The latest play position: the bar's thumb (unless the user holds it) and the readout.
  virtual void ShowPlayTick(Tick tick) = 0;
};

// The transport buttons' command ids.
inline constexpr int kRewindButton = cmd::Rewind;
inline constexpr int kPlayButton = cmd::Play;
inline constexpr int kPauseButton = cmd::Pause;
inline constexpr int kStopButton = 325;
inline constexpr int kRecordButton = cmd::Record;

class PlayWindowController {
 public:
  using Clock = std::chrono::steady_clock;

  // None of the pointers is owned; the model is.
  PlayWindowController(std::unique_ptr<IPlayWindowModel> model,
                       gsl::not_null<IWindowDispatcher*> dispatcher,
                       gsl::not_null<IPlayWindowView*> view);
  ~PlayWindowController();
  PlayWindowController(const PlayWindowController&) = delete;
  PlayWindowController& operator=(const PlayWindowController&) = delete;

  // Gives the model the context and subscribes to the song's markers, the transport's events
  // and the play position; announces the stopped state.
  void SetContext(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier);

  // One of the five transport buttons; false for any other id. Play resumes a paused play.
  bool ButtonClicked(int commandId);
  void UpdateTransportButtons();

  // Stops playing and recording and waits at most the limit for the model to report that it
  // stopped, without dispatching window events; then closes the devices. Always true.
  bool CanClose(Clock::duration limit = std::chrono::seconds(2));

  [[nodiscard]] IPlayWindowModel& GetModel() { return *model_; }

 private:
  void Subscribe();
  // The player bar's part in the transport: the button looks and the end of the play.
  void OnTransportEvent(EventType kind);
  void OnWindowThread(std::function<void()> task);

  std::unique_ptr<IPlayWindowModel> model_;
  gsl::not_null<IWindowDispatcher*> dispatcher_;
  gsl::not_null<IPlayWindowView*> view_;
  IQVContext* context_ = nullptr;
  INotifier* notifier_ = nullptr;
  std::shared_ptr<TickForwarder> ticks_;
  std::thread::id windowThread_;
  bool wasRunning_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<boost::signals2::scoped_connection> connections_;
};

}  // namespace qv
