#pragma once
// The accidentals written so far in a bar, per stave and step, as a reader of the stave takes
// them: a note without an accidental of its own reads the one written last on its stave and
// step at an earlier tick of its bar, whichever track wrote it; another stave's accidentals,
// and those of notes struck at the same tick, do not reach it.
//
//   BarAccidentals held;
//   for each note in tick order:
//     code = held.Read(stave, step, bar, tick, own);
//     held.Hold(stave, step, bar, tick, own);

#include <cstdint>
#include <map>
#include <utility>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/types.h"

namespace qv {

class Stave;

class BarAccidentals {
 public:
  // The accidental a note reads: its own, else the one held on its stave and step from an
  // earlier tick of its bar, else the key's (kFromKey). Ticks are asked in order.
  [[nodiscard]] AccidentalCode Read(const Stave* stave, std::int32_t step, Bar bar, Tick tick,
                                    AccidentalCode own) const;
  // A written accidental holds on its stave and step for the later ticks of its bar; kFromKey
  // writes none.
  void Hold(const Stave* stave, std::int32_t step, Bar bar, Tick tick, AccidentalCode code);

 private:
  struct Held {
    Bar bar = 0;
    Tick tick = 0;
    AccidentalCode code = accidental::kFromKey;
    // What the step held before the tick: a note struck at the tick reads that.
    AccidentalCode before = accidental::kFromKey;
  };

  std::map<std::pair<const Stave*, std::int32_t>, Held> held_;
};

}  // namespace qv
