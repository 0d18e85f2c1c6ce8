#pragma once
// The play timer: calls the tick handler of one playback every period on a timer thread of
// its own, until it is stopped. Every start of playback makes a new one.
//
// Stop from another thread returns only after a running step has ended, so nothing the step
// uses is released under it; Stop from the timer thread (the tick handler at the end of the
// block) returns at once and no further step follows. Stop may be called again. The lock
// order of playback is written down in playlocks.h.

#include <cstdint>
#include <memory>

#include "platform/midi/periodictimer.h"

namespace qv {

class IMidiEventPlayer;
class IPlayer;
class PlayerBundle;

class PlayTimer {
 public:
  static constexpr std::int32_t kPeriodicKind = 1;
  static constexpr std::int32_t kEndOfBlockWaitMs = 100;

  // kind 1 asks for the periodic timer, any other value for the queue timer. Both run here on
  // a thread of their own at a fixed rate of the steady clock (late calls are caught up, so
  // the music keeps time). The periodic timer's first call comes one period after Start, the
  // queue timer's dueMs after it (at once by default, so the first notes go out without
  // waiting a period). The request for a finer system timer (callBeginPeriod, resolutionMs)
  // changes nothing.
  PlayTimer(std::int32_t kind, bool callBeginPeriod, std::uint32_t dueMs, std::uint32_t periodMs,
            std::uint32_t resolutionMs);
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
  // The tick handler: advances the elapsed time by the interval, reports position, count-in
  // and end, and sends the due events of the block, all under the tick lock. timer may be
  // null (nothing to stop at the end of the block).
  static void OnTimer(IMidiEventPlayer& sink, const std::shared_ptr<IPlayer>& player,
                      PlayTimer* timer);

 private:
  bool started_ = false;
  std::uint32_t firstDelayMs_;
  std::uint32_t periodMs_;
  midi::PeriodicTimer timer_;
};

}  // namespace qv
