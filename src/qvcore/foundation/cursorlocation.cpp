/*
 * Builds cursor locations, compares them and derives changed copies, leaving the original as it
 * was.
 */
#include "qvcore/foundation/cursorlocation.h"

#include <utility>

namespace qv {

// Marks the location valid without checking its arguments: even kNoTick or an empty ruler gives a
// valid one.
CursorLocation::CursorLocation(Tick tick, std::shared_ptr<Ruler> ruler,
                               const std::shared_ptr<Stave>& stave, std::int32_t pitch)
    : tick(tick), ruler(std::move(ruler)), stave(stave), pitch(pitch), isValid(true) {}

bool CursorLocation::operator!=(const CursorLocation& other) const {
  if (tick != other.tick || ruler != other.ruler) return true;
  return stave.lock() != other.stave.lock() || pitch != other.pitch || isValid != other.isValid;
}

// Replaces the stave alone; isValid is copied too, so an invalid location stays invalid whatever
// stave it gets.
CursorLocation CursorLocation::WithStave(const std::shared_ptr<Stave>& newStave) const {
  CursorLocation copy = *this;
  copy.stave = newStave;
  return copy;
}

CursorLocation CursorLocation::WithPitch(std::int32_t newPitch) const {
  CursorLocation copy = *this;
  copy.pitch = newPitch;
  return copy;
}

CursorLocation CursorLocation::WithTick(Tick newTick) const {
  CursorLocation copy = *this;
  copy.tick = newTick;
  return copy;
}

}  // namespace qv
