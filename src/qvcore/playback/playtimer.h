#pragma once
// The play timer: calls the tick handler of one playback every period on a timer thread of
// its own, until it is stopped. Every start of playback makes a new one.
//
// Stop from another thread returns only after a running step has ended, so nothing the step
// uses is released under it; Stop from the timer thread (the tick handler at the end of the
// block) returns at once and no further step follows. Stop may be called again. The lock
// order of playback is written down in playlocks.h.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/midi/periodictimer.h"

namespace qv {

class IMidiEventPlayer;
class IPlayer;
class PlayerBundle;

class PlayTimer {
 public:
  using Clock = std::chrono::steady_clock;
  // Reads the time; the steady clock unless a test gives its own.
  using ClockReading = std::function<Clock::time_point()>;

  static constexpr std::int32_t kPeriodicKind = 1;
  static constexpr std::int32_t kEndOfBlockWaitMs = 100;
  // A note due longer ago than this when a late call comes is left out (and logged) rather
  // than sounded out of time; everything else owed is sent at once.
  static constexpr std::int32_t kLongestOwedMs = 500;

  // kind 1 asks for the periodic timer, any other value for the queue timer. Both run here on
  // a thread of their own. The periodic timer's first call comes one period after Start, the
  // queue timer's dueMs after it (at once by default, so the first notes go out without
  // waiting a period). The request for a finer system timer (callBeginPeriod, resolutionMs)
  // changes nothing.
  PlayTimer(std::int32_t kind, bool callBeginPeriod, std::uint32_t dueMs, std::uint32_t periodMs,
            std::uint32_t resolutionMs, ClockReading clock = Clock::now);
  // Stops the timer.
  ~PlayTimer();
  PlayTimer(const PlayTimer&) = delete;
  PlayTimer& operator=(const PlayTimer&) = delete;

  // Starts the calls of the bundle step for the bundle (not owned; it must outlive the run).
  // True when the timer runs; a timer starts once.
  bool Start(PlayerBundle* bundle);
  void Stop();
  [[nodiscard]] bool IsStarted() const { return started_; }

  // One call of the timer: copies the bundle's three pointers, so they live until the step
  // ends; reports Finished (11, 0) when the player is gone, else runs OnTimer.
  static void Step(const PlayerBundle& bundle);
  // The tick handler: advances the elapsed time, reports position, count-in and end, and sends
  // the due events of the block, all under the tick lock. With a timer the elapsed time
  // follows its clock, so late calls never slow the music: the first call plays one interval
  // and each later one what the clock says has passed since. Without one (null: nothing to
  // stop at the end of the block) every call plays one interval.
  static void OnTimer(IMidiEventPlayer& sink, const std::shared_ptr<IPlayer>& player,
                      PlayTimer* timer);

 private:
  // The elapsed time of the player due now, given its elapsed time and interval; only under
  // the tick lock. The first call of this timer fixes the start: the player's elapsed time
  // then, and the time the call was due.
  [[nodiscard]] std::int64_t ElapsedDueNow(std::uint32_t elapsedMs, std::uint32_t intervalMs);

  bool started_ = false;
  std::uint32_t firstDelayMs_;
  std::uint32_t periodMs_;
  ClockReading clock_;
  // When the first call was due (set by Start, or by the first call of a timer never started)
  // and the player's elapsed time at that call.
  std::optional<Clock::time_point> firstDue_;
  std::optional<std::uint32_t> firstElapsedMs_;
  midi::PeriodicTimer timer_;
};

}  // namespace qv
