/*
 * Player events come in through one subscription and leave as tasks posted to the window
 * dispatcher, so the transport model is touched only when such a task or a window message runs.
 * The model is looked up afresh at each use and may be missing, in which case the transport step
 * is left out. End reports take a separate path through PostFinish, which lets one through at a
 * time, to EvPlayFinish, where the play is either restarted or announced as finished.
 */
#include "qvcore/frame/playmessages.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "notifier/inotifier.h"
#include "notifier/iwindowdispatcher.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/playback/iplaywindowmodel.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {
constexpr Tick kWholeRange = -1;
}  // namespace

PlayMessages::PlayMessages(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
                           gsl::not_null<IWindowDispatcher*> dispatcher, ModelQuery model)
    : context_(context), notifier_(notifier), dispatcher_(dispatcher), model_(std::move(model)) {
  // The handler captures this. playerConnection_ is declared last in the class, so it is destroyed
  // first and the subscription ends before the other members go.
  playerConnection_ = notifier_->Subscribe(
      EventType::PlayPosition,
      [this](EventType kind, int first, int second) { OnPlayerEvent(kind, first, second); });
}

// Timer thread: only post. Every player event moves the position; count-in over also starts
// the input; the end of the play runs after every subscriber of the report, the transport's
// own closing of its devices among them.
void PlayMessages::OnPlayerEvent(EventType kind, int first, int second) {
  Post([this, kind, first, second] {
    WMPlayerEvent(first, second);
    if (kind == EventType::CountInOver) WMCountInOver();
  });
  if (kind == EventType::Finished) PostFinish(first);
}

void PlayMessages::PostFinish(int code) {
  // exchange returns the former value, so when several reports arrive before the task has run,
  // only the first one posts.
  if (finishPending_.exchange(true)) return;
  Post([this, code] {
    // Cleared before EvPlayFinish, because auto repeat starts a new play in there and that play's
    // own end must be able to post again.
    finishPending_ = false;
    // A code of -1 travels as 4294967295 and TickText turns it back into "-1".
    EvPlayFinish(static_cast<std::uint32_t>(code));
  });
}

void PlayMessages::Post(std::function<void()> task) {
  dispatcher_->Post([alive = std::weak_ptr<bool>(alive_), task = std::move(task)] {
    if (!alive.expired()) task();
  });
}

IPlayWindowModel* PlayMessages::Model() const { return model_ ? model_() : nullptr; }

std::string PlayMessages::TickText(std::uint64_t wParam) {
  return fmt::format("{}", static_cast<std::int32_t>(static_cast<std::uint32_t>(wParam)));
}

void PlayMessages::EvPlayTick(std::uint64_t wParam) {
  notifier_->Notify("Play.Tick", TickText(wParam));
}

void PlayMessages::EvPlayFinish(std::uint64_t wParam) {
  IPlayWindowModel* model = Model();
  // Stopping comes before the repeat, so PlayAll starts from a stopped transport. Without a model
  // there is no repeat and "Play.Finish" is still published.
  if (model) model->StopAll();
  if (model && context_->GetControlFlags().GetPlayAutoRepeat()) {
    model->PlayAll(kWholeRange, kWholeRange);
    return;
  }
  notifier_->Notify("Play.Finish", TickText(wParam));
}

void PlayMessages::WMPlayStop() {
  if (IPlayWindowModel* model = Model()) model->StopAll();
}

void PlayMessages::WMCountInOver() {
  if (IPlayWindowModel* model = Model()) {
    model->StartMidiIn();
    // Sent after the input has started, so a subscriber that reads the transport sees the new
    // state.
    notifier_->Notify(EventType::TransportStateChanged, 0, 0);
  }
}

void PlayMessages::WMStopRecording() {
  if (IPlayWindowModel* model = Model()) {
    model->StopMidiIn();
    notifier_->Notify(EventType::TransportStateChanged, 0, 0);
  }
}

void PlayMessages::WMPlayerEvent(int first, int second) {
  if (IPlayWindowModel* model = Model()) model->OnPlayPosition(first, second);
}

void PlayMessages::RequestStop() {
  IPlayWindowModel* model = Model();
  if (!model || !model->RequestStop()) return;
  // The kind of stop is chosen here, at the request, and not when the posted task runs.
  if (model->IsRecording()) {
    Post([this] { WMStopRecording(); });
  } else {
    Post([this] { WMPlayStop(); });
  }
}

}  // namespace qv
