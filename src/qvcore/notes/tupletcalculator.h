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
class MusicObjectImpl;

class TupletCalculator {
 public:
  // Maps a music object to the tick shift that takes it back off its tuplet position.
  using AdjustmentFn = std::function<Tick(const MusicObjectImpl&)>;

  // The shift that puts the object on its tuplet position in a group of `count` notes played
  // in the time of `span`: d = tick − start; round(span × d / count − d), halves away from
  // zero. 0 when count is 0 or the object is no music object.
  [[nodiscard]] static Tick GetTickAdjustment(int count, int span, Tick start,
                                              const std::shared_ptr<ITieable>& object);
  // The played-duration offset (scaled − group) × duration / group in integer arithmetic;
  // 0 when any argument is 0.
  [[nodiscard]] static Tick ScaleOffset(Tick groupLength, Tick scaledLength, Tick duration);
  // The shifts that undo a tuplet over the objects (the notes between its ends).
  [[nodiscard]] static AdjustmentFn MakeAdjustmentFn(
      const std::vector<std::shared_ptr<ISelectable>>& objects);
};

}  // namespace qv
