#include "qvcore/frame/playmessages.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "notifier/inotifier.h"
#include "notifier/iwindowdispatcher.h"
#include "qvcore/context/iqvcontext.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/playback/iplaywindowmodel.h"

namespace qv {
namespace {
constexpr Tick kWholeRange = -1;
}  // namespace

PlayMessages::PlayMessages(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
                           gsl::not_null<IWindowDispatcher*> dispatcher, ModelQuery model)
    : context_(context), notifier_(notifier), dispatcher_(dispatcher), model_(std::move(model)) {
  // Timer thread: only post. Every player event moves the position; count-in over also
  // starts the input.
  playerConnection_ =
      notifier_->Subscribe(EventType::PlayPosition, [this](EventType kind, int first, int second) {
        dispatcher_->Post([this, alive = std::weak_ptr<bool>(alive_), kind, first, second] {
          if (alive.expired()) return;
          WMPlayerEvent(first, second);
          if (kind == EventType::CountInOver) WMCountInOver();
        });
      });
}

std::string PlayMessages::TickText(std::uint64_t wParam) {
  return fmt::format("{}", static_cast<std::int32_t>(static_cast<std::uint32_t>(wParam)));
}

void PlayMessages::EvPlayTick(std::uint64_t wParam) {
  notifier_->Notify("Play.Tick", TickText(wParam));
}

void PlayMessages::EvPlayFinish(std::uint64_t wParam) {
  IPlayWindowModel* model = model_ ? model_() : nullptr;
  if (model) model->StopAll();
  const ControlFlags* flags = context_->GetControlFlags();
  if (model && flags && flags->GetPlayAutoRepeat()) {
    model->PlayAll(kWholeRange, kWholeRange);
    return;
  }
  notifier_->Notify("Play.Finish", TickText(wParam));
}

void PlayMessages::WMPlayStop() {
  if (IPlayWindowModel* model = model_ ? model_() : nullptr) model->StopAll();
}

void PlayMessages::WMCountInOver() {
  if (IPlayWindowModel* model = model_ ? model_() : nullptr) {
    model->StartMidiIn();
    notifier_->Notify(EventType::TransportStateChanged, 0, 0);
  }
}

void PlayMessages::WMStopRecording() {
  if (IPlayWindowModel* model = model_ ? model_() : nullptr) {
    model->StopMidiIn();
    notifier_->Notify(EventType::TransportStateChanged, 0, 0);
  }
}

void PlayMessages::WMPlayerEvent(int first, int second) {
  if (IPlayWindowModel* model = model_ ? model_() : nullptr) model->OnPlayPosition(first, second);
}

}  // namespace qv
