/*
 * Connects transport buttons, model, view and notifier for the player bar. Button clicks go to the
 * model; transport notifications come back, are moved to the window thread if needed, and update
 * the view. Play ticks take a separate path through the forwarder. SetContext has to run before
 * the buttons are used, since it sets the context, the notifier and the window thread id that the
 * rest relies on.
 */
#include "qvcore/palettes/playwindowcontroller.h"

#include <string>
#include <thread>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "notifier/iwindowdispatcher.h"
#include "qvcore/model/iplaymarkers.h"
#include "qvcore/model/isong.h"
#include "qvcore/playback/iplaywindowmodel.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/playmarker.h"
#include "qvcore/view/tickforwarder.h"

namespace qv {

namespace {

constexpr auto kStopPoll = std::chrono::milliseconds(5);

}  // namespace

PlayWindowController::PlayWindowController(std::unique_ptr<IPlayWindowModel> model,
                                           gsl::not_null<IWindowDispatcher*> dispatcher,
                                           gsl::not_null<IPlayWindowView*> view)
    : model_(std::move(model)), dispatcher_(dispatcher), view_(view) {}

// The order matters: disconnecting stops new events, dropping alive_ disarms tasks already posted,
// and closing the forwarder ends tick delivery. ticks_ is null when SetContext never ran.
PlayWindowController::~PlayWindowController() {
  connections_.clear();
  alive_.reset();
  if (ticks_) ticks_->Close();
}

// The thread id and the forwarder must be in place before Subscribe, whose handlers compare the
// one and copy the other. Call this once, because a second call would add another set of
// subscriptions.
void PlayWindowController::SetContext(gsl::not_null<IQVContext*> context,
                                      gsl::not_null<INotifier*> notifier) {
  context_ = context;
  notifier_ = notifier;
  windowThread_ = std::this_thread::get_id();
  model_->SetContext(context, notifier);
  ticks_ = TickForwarder::Make(dispatcher_, [this](Tick tick, bool) { view_->ShowPlayTick(tick); });
  Subscribe();
  notifier_->Notify(PlayerStatus::Stopped);
}

// The marker and end mark handlers touch the view directly, without OnWindowThread, so they rely
// on being notified on the window thread.
void PlayWindowController::Subscribe() {
  const auto refreshOnMarker = [this](ActionType action, const IPersistable* object) {
    if ((action == ActionType::Added || action == ActionType::Changed) && object != nullptr &&
        object->GetListType() == static_cast<int>(ListType::PlayMarkers) &&
        dynamic_cast<const PlayMarker*>(object) != nullptr) {
      view_->RefreshPositionControls();
    }
  };
  connections_.emplace_back(notifier_->Subscribe(INotifier::ObjectFunction(refreshOnMarker)));
  connections_.emplace_back(
      notifier_->Subscribe(ObjectType::EndMark, ActionType::Changed,
                           INotifier::ObjectTickFunction([this](ObjectType, ActionType, Tick) {
                             view_->RefreshPositionControls();
                           })));
  // The transport's state and the end of the play, each handled on the window thread. The
  // play position and the end of a count-in are the frame's player messages.
  connections_.emplace_back(
      notifier_->Subscribe(EventType::TransportStateChanged, [this](EventType kind, int, int) {
        OnWindowThread([this, kind] { OnTransportEvent(kind); });
      }));
  // Captures the shared forwarder instead of this, so a tick arriving on another thread does not
  // touch the controller and keeps the forwarder alive while delivering.
  connections_.emplace_back(notifier_->Subscribe(
      "Play.Tick", false, [ticks = ticks_](std::string value) { ticks->Deliver(value, false); }));
}

void PlayWindowController::OnTransportEvent(EventType kind) {
  switch (kind) {
    case EventType::TransportStateChanged:
      UpdateTransportButtons();
      break;
    case EventType::Finished:
      model_->StopAll();
      break;
    default:
      break;
  }
}

// On the window thread the task finishes before this returns; elsewhere it is only queued. A
// queued task may hold a raw this, so it checks the weak alive_ first and does nothing once the
// controller is gone.
void PlayWindowController::OnWindowThread(std::function<void()> task) {
  if (std::this_thread::get_id() == windowThread_) {
    task();
    return;
  }
  dispatcher_->Post([alive = std::weak_ptr<bool>(alive_), task = std::move(task)] {
    if (alive.lock()) task();
  });
}

// True means the id belongs to a transport button, not that the transport changed: Play during a
// recording does nothing and still returns true.
bool PlayWindowController::ButtonClicked(int commandId) {
  switch (commandId) {
    case kPlayButton:
      // A paused play goes on where it stood; a running one is left alone.
      if (model_->IsPaused() && !model_->IsRecording()) {
        model_->Pause();
      } else if (!model_->IsPlaying() && !model_->IsRecording()) {
        model_->PlayAll(kNoTick, kNoTick);
      }
      return true;
    case kPauseButton:
      model_->Pause();
      return true;
    case kStopButton:
      model_->StopAll();
      return true;
    case kRewindButton:
      model_->Rewind();
      return true;
    case kRecordButton:
      // Set before the check, so the record mode is reset even when a running transport makes the
      // click do nothing else.
      context_->SetRecordMode(0);
      if (!model_->IsPlaying() && !model_->IsRecording()) {
        view_->RefreshPositionControls();
        model_->Record();
      }
      return true;
    default:
      return false;
  }
}

// wasRunning_ holds the result of the previous call, so "Play.Finish" goes out only on the change
// from running to stopped. Further calls while stopped refresh the buttons without publishing it
// again.
void PlayWindowController::UpdateTransportButtons() {
  const bool running = model_->IsPlaying() || model_->IsRecording();
  view_->SetTransportStates(model_->IsPlaying(), model_->IsPaused(), model_->IsRecording());
  // Stopped by the user or by the end of the song: the score's play tracker goes.
  if (wasRunning_ && !running) {
    const Tick where = context_->GetSong()->GetPlayMarkers().GetCurrentTick();
    notifier_->Notify("Play.Finish", std::to_string(where));
  }
  wasRunning_ = running;
}

bool PlayWindowController::CanClose(Clock::duration limit) {
  // Cleared before StopAll, because an old true would end the wait at once and clearing it later
  // could erase the new report.
  model_->SetStopComplete(false);
  model_->StopAll();
  const auto deadline = Clock::now() + limit;
  // This blocks the calling thread, so the model's stop report must not depend on that thread
  // handling messages. At the limit a warning is logged and the devices are closed all the same.
  while (!model_->IsStopComplete() && Clock::now() < deadline)
    std::this_thread::sleep_for(kStopPoll);
  if (!model_->IsStopComplete()) QV_LOG_WARN("the transport did not report stopping in time");
  model_->CloseDevices();
  return true;
}

}  // namespace qv
