#pragma once
// Counts of the work whose cost could grow with the square of the song, or with the objects an
// edit adds where it should not grow at all: a test that lays out or edits a song reads how much
// of each was done and holds it to a bound in the song's objects. Relaxed counts, any thread.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace qv {

enum class Work : std::size_t {
  ChordNotesWalked,  // list elements walked to find the notes of a chord
  ChordTicksSought,  // ticks whose first element the keeper of heads looked up in the note list
  InkGathered,       // notes whose ink the stave room of a system gathered
  InkPairsCompared,  // objects of one line held against one another while a step widens
  LinesSorted,       // lines of bars a kept operation touched, put in order before they are kept
  DisplayUpdatesPosted,  // object updates posted to the display list
  ChangeSnapshots,       // objects' states before a change, kept for undo
  ClefsLookedUp,         // clefs looked up for a stave at a tick
  StaveBarsMeasured,     // stave-bars whose notes' keys the keeper of sounds measured apart
  StaveBarsHeard,        // stave-bars whose plain lines the keeper of sounds heard note by note
  KeeperRoomReserved,    // entries the keepers made room for at once for an operation's notes
  ReachesRead,           // list elements read to find how far a system's staves reach
  LinesLookedUp,         // lines whose placed edges a step of the stave room looked up
  StepsWalked,           // tick steps the walks of systems took
  kKinds,
};

inline std::array<std::atomic<std::uint64_t>, static_cast<std::size_t>(Work::kKinds)> workDone{};

inline void CountWork(Work kind, std::uint64_t amount = 1) {
  workDone[static_cast<std::size_t>(kind)].fetch_add(amount, std::memory_order_relaxed);
}

[[nodiscard]] inline std::uint64_t WorkDone(Work kind) {
  return workDone[static_cast<std::size_t>(kind)].load(std::memory_order_relaxed);
}

}  // namespace qv
