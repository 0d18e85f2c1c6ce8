#pragma once
// Converts ticks to milliseconds and back under the tempo changes of the song's globals list,
// for one playback or recording run. Questions asked with rising values walk the list once:
// the converter keeps its tempo segment and list position between calls.

#include <gsl/pointers>

#include "qvcore/foundation/types.h"
#include "qvcore/model/orderedobjectlist.h"

namespace qv {

class IQVContext;
class Tempo;

class TimeBeatConverter {
 public:
  // The list (the song's globals) must outlive the converter. startTick is the tick the run
  // starts at; GetTick counts its times from there.
  TimeBeatConverter(gsl::not_null<IQVContext*> context,
                    gsl::not_null<const OrderedObjectList*> list, Tick startTick);

  // Milliseconds since the run's start to a tick, rounded half away from zero. A time outside
  // every segment logs "Time out of range" and gives 0.
  [[nodiscard]] Tick GetTick(int timeMs, bool reset);
  // A tick to milliseconds since tick 0, truncated. A tick outside every segment (below 0)
  // logs "Beat out of range" and gives 0.
  [[nodiscard]] int GetTime(Tick tick, bool reset);
  // Back to the start of the list and the default tempo.
  void Reset();

 private:
  struct SegmentPoint {
    double ms = 0.0;
    Tick tick = 0;
    double tempo = 0.0;  // crotchets per minute from this point on
  };

  // Ticks per millisecond at a tempo. A tempo of 0 or below plays at the default tempo and a
  // crotchet of 0 or below counts as 240 ticks, so the result is always above 0.
  [[nodiscard]] double TicksPerMs(double tempo) const;
  [[nodiscard]] int DefaultTempo() const;
  // Steps past the next list element; a tempo change there ends the current segment.
  void Advance();
  // No tempo change follows: the current tempo holds to the end of time.
  void CloseSegments();
  // The tempo change at the list position, when the element is one.
  [[nodiscard]] const Tempo* TempoAt(OrderedObjectList::const_iterator position) const;

  gsl::not_null<IQVContext*> context_;
  gsl::not_null<const OrderedObjectList*> list_;
  OrderedObjectList::const_iterator position_;
  double ticksPerMs_ = 0.0;
  SegmentPoint segmentStart_;
  SegmentPoint segmentEnd_;
  Tick startTick_;
  int offsetMs_ = 0;
};

}  // namespace qv
