#pragma once
// Where the cursor stands on the score: tick, system (ruler), stave and pitch position. Carried
// by the notifier's cursor signal and held by the tools and the page window.

#include <cstdint>
#include <memory>

#include "qvcore/foundation/types.h"

namespace qv {

class Ruler;
class Stave;

struct CursorLocation {
  // An invalid location: no tick, no ruler, no stave.
  CursorLocation() = default;
  // A valid location; the stave is held weakly.
  CursorLocation(Tick tick, std::shared_ptr<Ruler> ruler, const std::shared_ptr<Stave>& stave,
                 std::int32_t pitch);

  // Differs in tick, ruler (identity), stave (identity of the locked references; an expired
  // one counts as empty), pitch or validity. Staves are only looked at when tick and ruler match.
  [[nodiscard]] bool operator!=(const CursorLocation& other) const;
  [[nodiscard]] bool operator==(const CursorLocation& other) const { return !(*this != other); }

  [[nodiscard]] CursorLocation WithStave(const std::shared_ptr<Stave>& newStave) const;
  [[nodiscard]] CursorLocation WithPitch(std::int32_t newPitch) const;
  [[nodiscard]] CursorLocation WithTick(Tick newTick) const;

  Tick tick = kNoTick;
  std::shared_ptr<Ruler> ruler;  // the system under the cursor; may be empty
  std::weak_ptr<Stave> stave;
  std::int32_t pitch = 0;
  bool isValid = false;
};

}  // namespace qv
