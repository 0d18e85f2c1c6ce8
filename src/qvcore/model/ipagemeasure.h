#pragma once
// What a music object asks of the page it is drawn on: which system (ruler) holds a tick and
// where its top is, the x of a tick, and where an object on a stave is drawn. The layout
// answers; the context hands it to the objects, so the model asks without knowing the layout.
// Window thread only.

#include <memory>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/rulemarktype.h"
#include "qvcore/records/outputdevicetype.h"

namespace qv {

class Ruler;
class Stave;

class IPageMeasure {
 public:
  virtual ~IPageMeasure() = default;

  // The first ruler with start <= tick < end; empty when none.
  [[nodiscard]] virtual std::shared_ptr<Ruler> GetRulerFromTick(Tick tick) const = 0;
  // -1 when no ruler holds the tick.
  [[nodiscard]] virtual int GetRulerTopFromTick(Tick tick) const = 0;
  // "expected ruler, but got nullptr" when no ruler holds the tick.
  [[nodiscard]] virtual Expected<int> GetXOfTick(Tick tick, RuleMarkType type,
                                                 Snap snap) const = 0;
  // Where an object at the tick and pitch on the stave is drawn; pitch -1 gives the stave's
  // middle line.
  [[nodiscard]] virtual Expected<geom::Point<int>> CalcPosition(
      graphics::OutputDeviceType device, Tick tick, int pitch,
      const std::shared_ptr<const Stave>& stave, RuleMarkType type, bool useClefAtTick) const = 0;
};

}  // namespace qv
