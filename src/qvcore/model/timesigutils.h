#pragma once
// The time axis: bar and beat lengths, tick <-> bar and tick <-> bar:beat:tick under the time
// signatures of a song's globals list. Where no signature is in force the caller's default
// meter applies. Pure functions; nothing here changes the song.

#include <optional>

#include "qvcore/foundation/barbeattick.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/isong.h"

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::bl::TimeSigUtils {

struct Meter {
  int numerator = 4;
  int denominator = 4;
};

// The meter counted where the song has no time signature: the control flags' default, common
// time without a context.
[[nodiscard]] Meter DefaultMeter(const IQVContext* context);

// Walks back from `from` and answers the position just after the time signature in force at
// the tick (the first one at or before it), or `begin` when there is none.
[[nodiscard]] OrderedObjectList::const_iterator FindTimeSigAtOrBefore(
    OrderedObjectList::const_iterator from, OrderedObjectList::const_iterator begin, Tick tick);

// Ticks per bar at the tick. Never below 1, whatever the signature or crotchet holds.
[[nodiscard]] Tick BarLengthForTick(const OrderedObjectList& globals, Tick tick, Tick crotchet,
                                    int defaultNumerator, int defaultDenominator);
// Ticks per beat at the tick: (crotchet * 4) / denominator. Never below 1.
[[nodiscard]] Tick BeatLengthForTick(const OrderedObjectList& globals, Tick tick, Tick crotchet,
                                     int defaultDenominator);

// Compound time: 6, 9, 12 or a larger multiple of three over any note, or 3 over a quaver or
// shorter (a bar of one beat).
[[nodiscard]] bool IsCompoundMeter(int numerator, int denominator);
// The beat of compound time at the tick: three of the lower number's notes (a dotted note);
// 0 in simple time.
[[nodiscard]] Tick CompoundBeatForTick(const OrderedObjectList& globals, Tick tick, Tick crotchet,
                                       int defaultNumerator, int defaultDenominator);

// A signature that does not stand on a bar line acts from the next bar line of the meter
// before it. Negative ticks are in bar 0.
[[nodiscard]] Bar BarForTick(const OrderedObjectList& globals, Tick tick, Tick crotchet,
                             int defaultNumerator, int defaultDenominator);
// The tick at which the bar starts; a start beyond the tick range stops at its limit.
[[nodiscard]] Tick TickForBar(const OrderedObjectList& globals, Bar bar, Tick crotchet,
                              int defaultNumerator, int defaultDenominator);

// The bar that holds the tick (BarForTick) with its first tick and the next bar's (TickForBar),
// the signatures looked up once.
struct BarTicks {
  Bar bar = 0;
  Tick start = 0;
  Tick next = 0;
};
[[nodiscard]] BarTicks BarTicksForTick(const OrderedObjectList& globals, Tick tick, Tick crotchet,
                                       int defaultNumerator, int defaultDenominator);

// The beat length is taken at the tick itself.
[[nodiscard]] BarBeatTick BarBeatTickForTick(const OrderedObjectList& globals, Tick tick,
                                             Tick crotchet, int defaultNumerator,
                                             int defaultDenominator, int oneBased);
// Fields are taken as counted from 0; the beat length is the one at the start of the bar.
// Beats and ticks past the bar's end are not folded back. Computed in 64 bits; a tick beyond
// the tick range stops at its limit.
[[nodiscard]] Tick TickForBarBeatTick(const OrderedObjectList& globals, const BarBeatTick& position,
                                      Tick crotchet, int defaultNumerator, int defaultDenominator);
// The same for a typed position: empty when the tick lies beyond the tick range either way.
[[nodiscard]] std::optional<Tick> CheckedTickForBarBeatTick(const OrderedObjectList& globals,
                                                            const BarBeatTick& position,
                                                            Tick crotchet, int defaultNumerator,
                                                            int defaultDenominator);

}  // namespace qv::bl::TimeSigUtils
