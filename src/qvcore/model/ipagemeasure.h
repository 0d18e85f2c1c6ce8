#pragma once
// What a music object asks of the page it is drawn on: which system (ruler) holds a tick and
// what that system answers, the x of a tick, where an object on a stave is drawn, the staves
// of the current system, and the stave and pitch under a y. The layout answers; the context
// hands it to the objects, so the model asks without knowing the layout. Window thread only.

#include <memory>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/irulermeasure.h"
#include "qvcore/model/rulemarktype.h"
#include "qvcore/model/stavepitch.h"
#include "qvcore/records/outputdevicetype.h"

namespace qv {

class Ruler;
class Stave;

class IPageMeasure {
 public:
  virtual ~IPageMeasure() = default;

  // The first ruler with start <= tick < end; empty when none.
  [[nodiscard]] virtual std::shared_ptr<Ruler> GetRulerFromTick(Tick tick) const = 0;
  [[nodiscard]] virtual std::shared_ptr<Ruler> GetCurrentRuler() const = 0;
  // What one of the layout's rulers answers.
  [[nodiscard]] virtual const IRulerMeasure& MeasureOf(const Ruler& ruler) const = 0;
  // -1 when no ruler holds the tick.
  [[nodiscard]] virtual int GetRulerTopFromTick(Tick tick) const = 0;
  // "expected ruler, but got nullptr" when no ruler holds the tick.
  [[nodiscard]] virtual Expected<int> GetXOfTick(Tick tick, RuleMarkType type, Snap snap) const = 0;
  // Where an object at the tick and pitch on the stave is drawn; pitch -1 gives the stave's
  // middle line.
  [[nodiscard]] virtual Expected<geom::Point<int>> CalcPosition(
      graphics::OutputDeviceType device, Tick tick, int pitch,
      const std::shared_ptr<const Stave>& stave, RuleMarkType type, bool useClefAtTick) const = 0;

  // From the stave after the given one (the first when it is empty or not in the song), the
  // first in the current ruler's range that is shown on the device.
  [[nodiscard]] virtual std::shared_ptr<Stave> GetNextStaveInRuler(
      graphics::OutputDeviceType device, const std::shared_ptr<const Stave>& stave) const = 0;
  [[nodiscard]] virtual bool HasPreviousStaveInRuler(
      graphics::OutputDeviceType device, const std::shared_ptr<const Stave>& stave) const = 0;
  // The distance between the top lines of the stave and the previous one; 0 without one.
  [[nodiscard]] virtual int GetDistanceFromPreviousStave(
      graphics::OutputDeviceType device, const std::shared_ptr<const Stave>& stave) const = 0;

  // The stave under y and its stave position (35 on the middle line); {empty, 0} when none.
  [[nodiscard]] virtual StavePitch GetStavePositionFromY(graphics::OutputDeviceType device,
                                                         const std::shared_ptr<Stave>& hint,
                                                         int y) const = 0;
  // The inverse in the given ruler; 0 when the stave no longer exists.
  [[nodiscard]] virtual int GetYFromStavePosition(const Ruler& ruler,
                                                  const StavePitch& position) const = 0;
  // The stave under y in the current ruler and the note pitch there under the clef kind at
  // the tick (or the default clef); {empty, 0} when none.
  [[nodiscard]] virtual StavePitch GetPitchFromY(const std::shared_ptr<Stave>& hint, int clefKind,
                                                 int y, Tick tick) const = 0;
  [[nodiscard]] virtual StavePitch GetPitchFromYDefaultClef(const std::shared_ptr<Stave>& hint,
                                                            int y) const = 0;
  // The y of a note pitch on the stave in the current ruler; 0 without a current ruler or a
  // stave, or when the stave's song is gone.
  [[nodiscard]] virtual int GetYFromPitch(const StavePitch& pitch, int clefKind,
                                          Tick tick) const = 0;
  [[nodiscard]] virtual int GetYFromPitchDefaultClef(const StavePitch& pitch) const = 0;
};

}  // namespace qv
