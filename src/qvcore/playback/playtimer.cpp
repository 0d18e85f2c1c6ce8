#include "qvcore/playback/playtimer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "qvcore/playback/imidieventplayer.h"
#include "qvcore/playback/iplayer.h"
#include "qvcore/playback/playblock.h"
#include "qvcore/playback/playerbundle.h"
#include "qvcore/playback/playlocks.h"

namespace qv {
namespace {

// Finished codes of the tick handler.
constexpr std::int32_t kPlayerGone = 11;
constexpr std::int32_t kRecordEndPassed = 12;
constexpr std::int32_t kPlayEndPassed = 13;
constexpr std::int32_t kStoppedRecordingEnded = 15;

std::int32_t PlayEndCode(std::int32_t endTimeMs, std::int64_t elapsedMs) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(endTimeMs) << 16) |
                                   static_cast<std::uint32_t>(elapsedMs));
}

bool PlayEndPassed(const IPlayer& player, std::int64_t elapsedMs) {
  const std::int32_t end = player.GetEndTime();
  return end > 0 && elapsedMs > end;
}

void ReportRecording(IMidiEventPlayer& sink, IPlayer& player, std::int64_t elapsedMs) {
  if (!player.IsMidiInStarted()) {
    if (elapsedMs > player.GetRecordStartTime()) sink.CountInOver();
    return;
  }
  if (player.IsStopRecording()) {
    if (PlayEndPassed(player, elapsedMs)) sink.Finished(kStoppedRecordingEnded, 0);
    return;
  }
  const std::int32_t recordStart = player.GetRecordStartTime();
  const std::int32_t recordEnd = player.GetRecordEndTime();
  if (recordEnd <= recordStart || elapsedMs <= recordEnd) return;
  sink.Finished(kRecordEndPassed, 0);
  const PlayBlock* block = player.GetBlock();
  if ((block != nullptr && block->events.empty()) || PlayEndPassed(player, elapsedMs)) {
    sink.Finished(kPlayEndPassed, 0);
  }
}

// Sends every event of the block due by elapsedMs. The block is asked for again after every
// send, as a report may have released it.
void SendDueEvents(IMidiEventPlayer& sink, IPlayer& player, std::int64_t elapsedMs) {
  for (PlayBlock* block = player.GetBlock(); block != nullptr && !block->AtEnd();
       block = player.GetBlock()) {
    const PlayEvent event = block->events[block->cursor];
    if (std::llabs(event.timeMs) > elapsedMs) return;
    if (event.payload) {
      sink.LongMessage(event.timeMs, event.device, *event.payload);
    } else {
      sink.ShortMessage(event.timeMs, event.device, event.message, {});
    }
    block = player.GetBlock();
    if (block != nullptr && !block->AtEnd()) ++block->cursor;
  }
}

}  // namespace

PlayTimer::PlayTimer(std::int32_t kind, bool /*callBeginPeriod*/, std::uint32_t dueMs,
                     std::uint32_t periodMs, std::uint32_t /*resolutionMs*/)
    : firstDelayMs_(kind == kPeriodicKind ? periodMs : dueMs), periodMs_(periodMs) {}

PlayTimer::~PlayTimer() = default;

bool PlayTimer::Start(PlayerBundle* bundle) {
  if (started_ || bundle == nullptr) return false;
  // The elapsed time of playback counts calls: they must keep pace with the clock.
  started_ = timer_.StartAfter(
      std::chrono::milliseconds{firstDelayMs_}, std::chrono::milliseconds{periodMs_},
      [bundle] { Step(*bundle); }, midi::PeriodicTimer::Pacing::FixedRate);
  return started_;
}

void PlayTimer::Stop() { timer_.Stop(); }

void PlayTimer::Step(const PlayerBundle& bundle) {
  const PlayerBundle::Parts parts = bundle.Get();
  if (!parts.sink) return;
  if (!parts.player) {
    parts.sink->Finished(kPlayerGone, 0);
    return;
  }
  OnTimer(*parts.sink, parts.player, parts.timer.get());
}

void PlayTimer::OnTimer(IMidiEventPlayer& sink, const std::shared_ptr<IPlayer>& player,
                        PlayTimer* timer) {
  const std::scoped_lock lock(play::TickLock());
  if (!player || player->IsFinished()) {
    sink.Finished(kPlayerGone, 0);
    return;
  }
  const std::int32_t count = player->NextTimerCount();
  const std::int32_t divisor = std::max(player->GetUpdateDivisor(), 1);
  if (count % divisor == 0) sink.Position(0, 0);
  const auto elapsed = static_cast<std::int64_t>(
      static_cast<std::int32_t>(player->AddElapsedTime(player->GetInterval())));
  if (player->IsRecording()) {
    ReportRecording(sink, *player, elapsed);
  } else if (PlayEndPassed(*player, elapsed)) {
    sink.Finished(kPlayEndPassed, PlayEndCode(player->GetEndTime(), elapsed));
  }
  if (!player->IsPlaying()) return;
  SendDueEvents(sink, *player, elapsed);
  const PlayBlock* block = player->GetBlock();
  if (block == nullptr || !block->AtEnd() || !block->complete || player->IsRecording()) return;
  std::this_thread::sleep_until(std::chrono::steady_clock::now() +
                                std::chrono::milliseconds{kEndOfBlockWaitMs});
  if (timer != nullptr) timer->Stop();
  player->SetFinished(true);
  sink.Finished(player->GetStartTick(), 0);
}

}  // namespace qv
