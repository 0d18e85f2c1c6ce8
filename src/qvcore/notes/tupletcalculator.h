#pragma once
// The arithmetic of tuplets: moving notes onto their tuplet positions, shortening their played
// durations, and the shifts that undo both when a tuplet is removed. Pure functions.

#include <functional>
#include <memory>
#include <vector>

#include "qvcore/foundation/types.h"

namespace qv {

class ISelectable;
class ITieable;
class ITuplet;
class MusicObjectImpl;

class TupletCalculator {
 public:
  // Maps a music object to the tick shift that takes it back off its tuplet position.
  using AdjustmentFn = std::function<Tick(const MusicObjectImpl&)>;

  // How many notes of the length fit from the first object's tick to the last's, both
  // counted: (last − first) / length + 1. 0 unless both are music objects or for length 0.
  [[nodiscard]] static int GetNumberOfNotes(Tick noteLength, const std::shared_ptr<ITieable>& first,
                                            const std::shared_ptr<ITieable>& last);
  // The span that matches the object's played duration: round((offset + length) × count /
  // length), or count − 1 when that equals the count or the object is no music object;
  // 0 for length 0.
  [[nodiscard]] static int ScaledCount(Tick noteLength, int count,
                                       const std::shared_ptr<ITieable>& object);
  // The span the tuplet editor shows: the stored span, else ScaledCount of the first note's
  // duration (the last note's, or the crotchet, when that is 0) with the number to show.
  [[nodiscard]] static int ShownSpan(const ITuplet& tuplet, Tick crotchet);
  // The shift that puts the object on its tuplet position in a group of `count` notes played
  // in the time of `span`: d = tick − start; round(span × d / count − d), halves away from
  // zero. 0 when count is 0 or the object is no music object.
  [[nodiscard]] static Tick GetTickAdjustment(int count, int span, Tick start,
                                              const std::shared_ptr<ITieable>& object);
  // The played-duration offset (scaled − group) × duration / group in integer arithmetic;
  // 0 when any argument is 0.
  [[nodiscard]] static Tick ScaleOffset(Tick groupLength, Tick scaledLength, Tick duration);
  // The shifts that undo a tuplet over the objects (the notes between its ends). Where a
  // divisor would be 0 (objects on one tick, a first note of no length, a ratio of 1) every
  // shift is 0.
  [[nodiscard]] static AdjustmentFn MakeAdjustmentFn(
      const std::vector<std::shared_ptr<ISelectable>>& objects);
};

}  // namespace qv
