#pragma once
// What a music object asks of one system (ruler) of the page: the ticks it shows, its top and
// staves, the x of a tick on it, and the pitch a y shows on one of its staves. The layout's
// rulers answer; IPageMeasure::MeasureOf hands a ruler's answers to the objects. Window
// thread only.

#include <memory>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/rulemarktype.h"

namespace qv {

class Stave;

// A pitch read back from a y: the diatonic step (35 = middle C) that the y shows on the stave.
struct ConfusedPitch {
  int step = 0;
  bool operator==(const ConfusedPitch&) const = default;
};

class IRulerMeasure {
 public:
  virtual ~IRulerMeasure() = default;

  // --- Band and range
  [[nodiscard]] virtual Tick GetStartTick() const = 0;
  [[nodiscard]] virtual Tick GetEndTick() const = 0;  // first tick not shown
  [[nodiscard]] virtual int GetTop() const = 0;
  // Empty when the stave no longer exists.
  [[nodiscard]] virtual std::shared_ptr<Stave> GetFirstStave() const = 0;
  [[nodiscard]] virtual std::shared_ptr<Stave> GetLastStave() const = 0;
  // The song's staves whose numbers lie between the first and last stave's (a missing end
  // stave counts as 0), in song order; empty when the song is gone.
  [[nodiscard]] virtual std::vector<std::shared_ptr<Stave>> GetStaves() const = 0;
  // False for an empty pointer or when either end stave no longer exists.
  [[nodiscard]] virtual bool ContainsStave(const std::shared_ptr<const Stave>& stave) const = 0;

  // --- Horizontal
  // A real kind: the first mark (in x order) of that kind at the tick, else "could not find
  // ruleMark". AnyFirst / AnyLast: the leftmost / rightmost mark at the tick, or the x
  // interpolated between the marks around it; "lowRuleMark not valid" outside the marks.
  // The snap mode does not change the result.
  [[nodiscard]] virtual Expected<int> GetXOfTick(Tick tick, RuleMarkType type, Snap snap) const = 0;
  // The x of the start / end tick (AnyFirst); 0, after logging, when it has no x.
  [[nodiscard]] virtual int GetLeftXPos() const = 0;
  [[nodiscard]] virtual int GetRightXPos() const = 0;

  // --- Vertical
  // -1 when the ruler does not hold the stave; the stave's default clef.
  [[nodiscard]] virtual int GetYOfPitchOnStave(const std::shared_ptr<const Stave>& stave,
                                               int pitch) const = 0;
  // The pitch a y shows under the stave's clef at tick 0; at least 5.
  [[nodiscard]] virtual Expected<ConfusedPitch> GetPitchFromYPosOnStave(
      const std::shared_ptr<const Stave>& stave, int y) const = 0;
  // The pitch at the tick as it reads under the stave's initial clef.
  [[nodiscard]] virtual Expected<ConfusedPitch> GetConfusedPitchAtTick(
      const std::shared_ptr<const Stave>& stave, Tick tick, int pitch) const = 0;
};

}  // namespace qv
