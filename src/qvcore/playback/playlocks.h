#pragma once
// The lock of playback and the order of all locks a pass takes.
//
// The tick lock (process-wide, recursive) is held by the tick handler for its whole step,
// including its reports and the 100 ms wait at the end of the block, and by the player's Stop
// and SendPendingNoteOffs, so a pass is never released under a running step. It is recursive
// because a report that runs its subscribers on the timer thread may stop the player there.
//
// Lock order, outer first; no thread takes an outer lock while it holds an inner one:
//   1. the tick lock;
//   2. a play timer's own lock (PeriodicTimer::control_), held only for a moment and never
//      while waiting: a play timer stopped on its own thread does not wait, one stopped on
//      another thread waits for the running step after letting go of its lock;
//   3. the leaves: a player bundle's lock, an output device's lock (SharedMidiOutHandle), the
//      player log's lock and the window dispatcher's queue.
// The window thread never stops a play timer while it holds the tick lock: the step it would
// wait for may itself be waiting for that lock. Reports that reach windows are posted to the
// window thread (DispatchingMidiEventPlayer) and never wait for it.

#include <mutex>

namespace qv::play {

[[nodiscard]] std::recursive_mutex& TickLock();

}  // namespace qv::play
