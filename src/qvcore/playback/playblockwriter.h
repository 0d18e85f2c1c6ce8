#pragma once
// Writes the messages of one pass part by part, so that playback can begin before the whole
// range is converted. Each part converts a bounded number of objects and hands back the
// messages that no later object can precede, in the order EventProxyFactory::WriteBlock sorts
// them; all parts together are exactly that block.
//
// Objects must come in the order of the player's merge: song objects (with a track) by
// written tick, clicks (without a track) by tick, the two merged by sounding tick. A message of
// a later object is never earlier than the sounding tick of the last object taken, nor than
// the written tick of the last song object taken plus the earliest play offset of the song.
//
// Window thread only, like the factory it drives.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/playback/eventproxy.h"
#include "qvcore/playback/eventproxyfactory.h"

namespace qv {

class PlayBlockWriter {
 public:
  // earliestOffset: the lowest play tick offset (0 or below) of any object nextObject may give,
  // aftertouch offsets included. The factory and the converter must outlive the writer.
  PlayBlockWriter(EventProxyFactory& factory, TimeBeatConverter& converter,
                  std::int32_t timeOffsetMs, EventProxyFactory::NextObject nextObject,
                  Tick earliestOffset);

  // Converts up to `objects` more objects; the messages that became final, after those given
  // before.
  [[nodiscard]] std::vector<EventProxy> Write(std::size_t objects);
  // Converts every object left; the rest of the block.
  [[nodiscard]] std::vector<EventProxy> WriteRest();
  // Ends the writing without converting more: the messages of the objects converted so far
  // that were not given yet, in order.
  [[nodiscard]] std::vector<EventProxy> Abandon();
  [[nodiscard]] bool Done() const { return done_; }
  // Every message due before this time has been given.
  [[nodiscard]] std::int32_t FinalBeforeMs() const { return finalBeforeMs_; }

 private:
  struct Pending {
    EventProxy proxy;
    std::uint64_t order;
  };

  // Converts the next object; false at the end.
  bool ConvertNext();
  // The pending messages due before limitMs (all of them when the writing is done), in order.
  std::vector<EventProxy> TakeFinal();
  [[nodiscard]] std::int32_t EarliestNextMs();
  // Logs the time spent converting and ordering, once the writing is done.
  void LogTimes() const;

  EventProxyFactory& factory_;
  TimeBeatConverter& converter_;
  std::int32_t timeOffsetMs_;
  EventProxyFactory::NextObject nextObject_;
  Tick earliestOffset_;
  EventProxyFactory::Object previous_;
  std::vector<Pending> pending_;
  std::vector<EventProxy> converted_;  // scratch of one object
  std::uint64_t nextOrder_ = 0;
  bool tookSongObject_ = false;
  bool tookObject_ = false;
  Tick lastSoundingTick_ = 0;
  Tick lastSongTick_ = 0;
  std::int32_t finalBeforeMs_ = 0;
  bool done_ = false;
  std::chrono::steady_clock::duration convertTime_{};
  std::chrono::steady_clock::duration orderTime_{};
};

}  // namespace qv
