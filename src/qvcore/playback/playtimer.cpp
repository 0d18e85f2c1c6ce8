/*
 * Turns timer calls into playback. Each step copies the bundle's parts, takes the tick lock, moves
 * the player's elapsed time on by the clock, reports position, recording phases and end through
 * the sink, and sends the block's due events from its cursor on. Once the complete block of a play
 * is sent, the step waits, stops its own timer, marks the player finished and reports the end.
 */
#include "qvcore/playback/playtimer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "common/log.h"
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

// Packs both times into one number with the end time in the upper 16 bits: end 2000 and elapsed
// 2020 give 2000 * 65536 + 2020 = 131074020.
std::int32_t PlayEndCode(std::int32_t endTimeMs, std::int64_t elapsedMs) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(endTimeMs) << 16) |
                                   static_cast<std::uint32_t>(elapsedMs));
}

// An end time of 0 or less means the pass has no end; an elapsed time equal to the end has not
// passed it yet.
bool PlayEndPassed(const IPlayer& player, std::int64_t elapsedMs) {
  const std::int32_t end = player.GetEndTime();
  return end > 0 && elapsedMs > end;
}

// Until the input runs, each step past the record start repeats CountInOver;
// SetMidiInStarted(true) ends that phase. Once the take is being stopped, only the play end is
// watched.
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
  // A record end that is not after the record start means an open take: with start 2000 and end 0
  // no record end is reported.
  if (recordEnd <= recordStart || elapsedMs <= recordEnd) return;
  sink.Finished(kRecordEndPassed, 0);
  const PlayBlock* block = player.GetBlock();
  if ((block != nullptr && block->events.empty()) || PlayEndPassed(player, elapsedMs)) {
    sink.Finished(kPlayEndPassed, 0);
  }
}

// Sends every event of the block due by elapsedMs, save the notes due more than
// kLongestOwedMs before it, which are left out; returns how many were. The block is asked for
// again after every send, as a report may have released it.
std::size_t SendDueEvents(IMidiEventPlayer& sink, IPlayer& player, std::int64_t elapsedMs) {
  std::size_t leftOut = 0;
  for (PlayBlock* block = player.GetBlock(); block != nullptr && !block->AtEnd();
       block = player.GetBlock()) {
    // A copy, since the report below may release the block the event lies in.
    const PlayEvent event = block->events[block->cursor];
    const std::int64_t dueMs = std::llabs(event.timeMs);
    if (dueMs > elapsedMs) break;
    // At 1000 ms a note-on due at 499 is 501 ms late and is skipped, while one due at 500 is still
    // sent. Other events go out however late, as a note already sounding may depend on them to
    // end.
    if (event.IsNoteOn() && elapsedMs - dueMs > PlayTimer::kLongestOwedMs) {
      ++leftOut;
    } else if (event.payload) {
      sink.LongMessage(event.timeMs, event.device, *event.payload);
    } else {
      sink.ShortMessage(event.timeMs, event.device, event.message, {});
    }
    block = player.GetBlock();
    if (block != nullptr && !block->AtEnd()) ++block->cursor;
  }
  return leftOut;
}

}  // namespace

PlayTimer::PlayTimer(std::int32_t kind, bool /*callBeginPeriod*/, std::uint32_t dueMs,
                     std::uint32_t periodMs, std::uint32_t /*resolutionMs*/, ClockReading clock)
    : firstDelayMs_(kind == kPeriodicKind ? periodMs : dueMs),
      periodMs_(periodMs),
      clock_(std::move(clock)) {}

PlayTimer::~PlayTimer() = default;

bool PlayTimer::Start(PlayerBundle* bundle) {
  if (started_ || bundle == nullptr) return false;
  const std::chrono::milliseconds firstDelay{firstDelayMs_};
  // Set before the timer starts, because the first step may run on the timer thread at once and
  // read it.
  firstDue_ = clock_() + firstDelay;
  started_ = timer_.StartAfter(firstDelay, std::chrono::milliseconds{periodMs_},
                               [bundle] { Step(*bundle); });
  return started_;
}

// With a first elapsed time of 0 and an interval of 20, a first call on time gives 20, and a call
// 75 ms after the first due time gives 95. A resumed pass has a new timer, so the pause is not
// counted.
std::int64_t PlayTimer::ElapsedDueNow(std::uint32_t elapsedMs, std::uint32_t intervalMs) {
  const Clock::time_point now = clock_();
  if (!firstDue_) firstDue_ = now;
  if (!firstElapsedMs_) firstElapsedMs_ = elapsedMs;
  const std::int64_t sinceFirstMs =
      std::chrono::floor<std::chrono::milliseconds>(now - *firstDue_).count();
  const std::int64_t dueMs =
      std::int64_t{*firstElapsedMs_} + intervalMs + std::max<std::int64_t>(sinceFirstMs, 0);
  return std::max<std::int64_t>(dueMs, elapsedMs);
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
  // A divisor below 1 would make the remainder below divide by zero; the default of 10 reports the
  // position on every tenth step.
  const std::int32_t divisor = std::max(player->GetUpdateDivisor(), 1);
  if (count % divisor == 0) sink.Position(0, 0);
  const std::uint32_t before = player->GetElapsed();
  const std::uint32_t interval = player->GetInterval();
  const std::int64_t due =
      timer != nullptr ? timer->ElapsedDueNow(before, interval) : std::int64_t{before} + interval;
  const auto elapsed = static_cast<std::int64_t>(
      static_cast<std::int32_t>(player->AddElapsedTime(static_cast<std::uint32_t>(due - before))));
  if (player->IsRecording()) {
    ReportRecording(sink, *player, elapsed);
  } else if (PlayEndPassed(*player, elapsed)) {
    sink.Finished(kPlayEndPassed, PlayEndCode(player->GetEndTime(), elapsed));
  }
  if (!player->IsPlaying()) return;
  if (const std::size_t leftOut = SendDueEvents(sink, *player, elapsed); leftOut > 0) {
    QV_LOG_WARN(
        "playback fell behind the clock at {} ms: {} notes due more than {} ms before "
        "were left out",
        elapsed, leftOut, kLongestOwedMs);
  }
  // The end of a block that is not complete only means that later parts are still to be written,
  // so the timer runs on. A recording pass gets its end from ReportRecording instead.
  const PlayBlock* block = player->GetBlock();
  if (block == nullptr || !block->AtEnd() || !block->complete || player->IsRecording()) return;
  std::this_thread::sleep_until(std::chrono::steady_clock::now() +
                                std::chrono::milliseconds{kEndOfBlockWaitMs});
  if (timer != nullptr) timer->Stop();
  player->SetFinished(true);
  sink.Finished(player->GetStartTick(), 0);
}

}  // namespace qv
