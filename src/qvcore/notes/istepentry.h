#pragma once
// What step recording places a note with: the insertion point on the score and the note
// tool's current value, stem, head and articulation. The window layer provides it from the
// context's state record and the current tool properties.

#include <memory>

#include "qvcore/foundation/types.h"
#include "qvcore/notes/noteattributes.h"

namespace qv {

class Stave;

class IStepEntry {
 public:
  virtual ~IStepEntry() = default;

  // The insertion point's tick; -1 when it is unset.
  [[nodiscard]] virtual Tick GetInsertionTick() const = 0;
  // The insertion point's stave; empty when unset or gone.
  [[nodiscard]] virtual std::shared_ptr<Stave> GetInsertionStave() const = 0;
  // The length of the current note value in ticks, dots included.
  [[nodiscard]] virtual Tick GetDuration() const = 0;
  [[nodiscard]] virtual Orientation GetOrientation() const = 0;
  [[nodiscard]] virtual HeadType GetHeadType() const = 0;
  [[nodiscard]] virtual Articulation GetAccent() const = 0;
};

}  // namespace qv
