#pragma once
// The player's messages to the frame: the play position and the end of playing published to
// the play windows, auto repeat, stop, count-in over and stop recording forwarded to the
// player bar's transport. The player's own events arrive on its timer thread; they are posted
// to the window thread before anything is touched. The end of a play reaches EvPlayFinish once,
// after the transport has closed its devices, however many end reports the timer sent.

#include <atomic>
#include <boost/signals2/connection.hpp>
#include <cstdint>
#include <functional>
#include <gsl/pointers>
#include <memory>
#include <string>

#include "notifier/notifiertypes.h"

namespace qv {

class INotifier;
class IPlayWindowModel;
class IQVContext;
class IWindowDispatcher;

class PlayMessages {
 public:
  // The player bar's transport; null when the frame has none.
  using ModelQuery = std::function<IPlayWindowModel*()>;

  // Subscribes to the player's events; nothing is owned.
  PlayMessages(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
               gsl::not_null<IWindowDispatcher*> dispatcher, ModelQuery model);

  // "Play.Tick" with the low 32 bits of the word as a signed decimal text.
  void EvPlayTick(std::uint64_t wParam);
  // Stops; plays the whole range again under auto repeat, else publishes "Play.Finish".
  void EvPlayFinish(std::uint64_t wParam);
  void WMPlayStop();
  void WMCountInOver();
  void WMStopRecording();
  void WMPlayerEvent(int first, int second);

  // Asks the transport to stop; a running recording then ends through WMStopRecording, a play
  // through WMPlayStop, each on the window thread.
  void RequestStop();

  // The low 32 bits of a message word as signed decimal text.
  [[nodiscard]] static std::string TickText(std::uint64_t wParam);

 private:
  gsl::not_null<IQVContext*> context_;
  gsl::not_null<INotifier*> notifier_;
  gsl::not_null<IWindowDispatcher*> dispatcher_;
  void OnPlayerEvent(EventType kind, int first, int second);
  void PostFinish(int code);
  void Post(std::function<void()> task);
  [[nodiscard]] IPlayWindowModel* Model() const;

  ModelQuery model_;
  // Set from an end report until EvPlayFinish has run: later reports of the same end are dropped.
  std::atomic<bool> finishPending_ = false;
  // Posted tasks hold it weakly: a task that outlives the messages does nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  boost::signals2::scoped_connection playerConnection_;
};

}  // namespace qv
