/*
 * Converts between ticks, bars and bar:beat:tick positions under a song's time signatures. Lookups
 * by tick take the globals list, get a GlobalsIndex for it and read each signature through a small
 * copied view. BarForTickIn and TickForBar64In mirror each other: both walk the signatures in
 * index order and cut the time axis into segments of one bar length. Both must place the segment
 * borders with NextBarLine, or a tick's bar and that bar's start would disagree. Positions are
 * summed in 64 bits before they are clamped or checked against the tick range.
 */
#include "qvcore/model/timesigutils.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <ranges>

#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/globalsindex.h"
#include "qvcore/model/itimesig.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::bl::TimeSigUtils {

namespace {

// Ticks can lie anywhere in their range (a damaged file's meter may start far before 0), so
// the distance between two is worked out wider than a tick.
std::int64_t TicksBetween(Tick from, Tick to) { return std::int64_t{to} - from; }

// Both lengths are in ticks and start at 1, so even a default Lengths can be divided by.
struct Lengths {
  Tick beat = 1;
  Tick bar = 1;
};

// A meter read from a file or typed by a user may hold zeros; a length below 1 would divide
// by zero further on, so both lengths are kept at 1 or more.
Tick ClampLength(std::int64_t length) {
  // The upper limit matters as well: a large numerator times a long beat can pass the tick range,
  // and narrowing it unclamped would give a meaningless length.
  return static_cast<Tick>(std::clamp<std::int64_t>(length, 1, std::numeric_limits<Tick>::max()));
}

// The bar is built from the already rounded beat, so it is a whole number of beats unless a clamp
// steps in. With a crotchet of 480, 6/8 gives a beat of 480 * 4 / 8 = 240 and a bar of 6 * 240 =
// 1440.
Lengths MakeMeter(int numerator, int denominator, Tick crotchet) {
  // Only a zero numerator becomes 4. A negative one stays, makes the product negative and ends as
  // a bar of 1 tick.
  const std::int64_t n = numerator == 0 ? 4 : numerator;
  const std::int64_t d = denominator <= 0 ? 4 : denominator;
  const Tick beat = ClampLength(static_cast<std::int64_t>(crotchet) * 4 / d);
  return Lengths{beat, ClampLength(n * beat)};
}

// What the time axis reads of a time signature: where it stands and its meter.
class TimeSigView {
 public:
  // The values are copied, so a view stays usable after the index and the object it was read from
  // are gone.
  TimeSigView(const MusicObjectImpl& object, const ITimeSig& meter)
      : tick_(object.GetTick()),
        numerator_(meter.GetNumerator()),
        denominator_(meter.GetDenominator()) {}
  [[nodiscard]] Tick GetTick() const { return tick_; }
  [[nodiscard]] std::int32_t GetNumerator() const { return numerator_; }
  [[nodiscard]] std::int32_t GetDenominator() const { return denominator_; }

 private:
  Tick tick_;
  std::int32_t numerator_;
  std::int32_t denominator_;
};

// Answers empty for null, for another object class, and for an object that carries the class code
// but lacks either interface. Callers can therefore pass whatever a list holds and skip the empty
// answers.
std::optional<TimeSigView> AsTimeSig(const IPersistable* object) {
  // The class code is compared first, so the dynamic_cast below runs only for objects that claim
  // to be time signatures.
  if (!object || object->GetObjectClass() != static_cast<int>(ObjectClass::TimeSig)) {
    return std::nullopt;
  }
  // The music object is found without a search of the object's bases; the meter still is.
  const MusicObjectImpl* music = object->AsMusicObject();
  const auto* meter = dynamic_cast<const ITimeSig*>(object);
  if (!music || !meter) return std::nullopt;
  return TimeSigView(*music, *meter);
}

std::optional<TimeSigView> AsTimeSig(const std::shared_ptr<IPersistable>& object) {
  return AsTimeSig(object.get());
}

// The last time signature in list order standing at or before the tick.
std::optional<TimeSigView> TimeSigInForce(const GlobalsIndex& index, Tick tick) {
  const auto upTo = index.UpToLastAtOrBefore(GlobalsIndex::Kind::TimeSig, tick);
  for (const MusicObjectImpl* object : std::views::reverse(upTo)) {
    // The tick is tested again for each entry, so the answer stands at or before the tick even if
    // an earlier entry in the list has a later tick.
    const auto timeSig = AsTimeSig(object);
    if (timeSig && timeSig->GetTick() <= tick) return timeSig;
  }
  return std::nullopt;
}

// The bar length the signature gives, or the default meter's without one.
Tick BarLengthOf(const std::optional<TimeSigView>& timeSig, Tick crotchet, int defaultNumerator,
                 int defaultDenominator) {
  if (!timeSig) return MakeMeter(defaultNumerator, defaultDenominator, crotchet).bar;
  return MakeMeter(timeSig->GetNumerator(), timeSig->GetDenominator(), crotchet).bar;
}

// The first bar line at or after `signatureTick`, counting bars of `barLength` from
// `segmentStart`. A signature inside a bar whose bar line is already taken shares it.
Tick NextBarLine(Tick segmentStart, Tick signatureTick, Tick barLength) {
  // Divides rounding up. With bars of 1920 from 0, a signature at 2000 gives (2000 + 1919) / 1920
  // = 2 bars, so 3840; one at 1920 gives 3839 / 1920 = 1 and stays on its own bar line.
  const std::int64_t distance = static_cast<std::int64_t>(signatureTick) - segmentStart;
  // After the signature at 2000 has moved the segment start to 3840, another at 3000 lands here.
  // It adds no bars, and its meter replaces the one before it from 3840 on.
  if (distance <= 0) return segmentStart;
  const std::int64_t bars = (distance + barLength - 1) / barLength;
  return static_cast<Tick>(segmentStart + bars * barLength);
}

}  // namespace

// The flags' values are passed on as they are; a zero among them is replaced only when MakeMeter
// works out a length.
Meter DefaultMeter(const IQVContext* context) {
  if (context == nullptr) return Meter{};
  const ControlFlags& flags = context->GetControlFlags();
  return Meter{flags.defaultNumerator, flags.defaultDenominator};
}

OrderedObjectList::const_iterator FindTimeSigAtOrBefore(OrderedObjectList::const_iterator from,
                                                        OrderedObjectList::const_iterator begin,
                                                        Tick tick) {
  // The iterator steps back before it is read, so `from` may be the end of the list and the
  // element at `from` itself is not examined.
  for (auto it = from; it != begin;) {
    --it;
    const auto timeSig = AsTimeSig(it->second);
    // One past the match is returned so that `begin` can mean "none" even when the match is the
    // first element. The caller steps back once to reach the signature.
    if (timeSig && timeSig->GetTick() <= tick) return std::next(it);
  }
  return begin;
}

Tick BarLengthForTick(const OrderedObjectList& globals, Tick tick, Tick crotchet,
                      int defaultNumerator, int defaultDenominator) {
  return BarLengthOf(TimeSigInForce(*GlobalsIndex::Of(globals), tick), crotchet, defaultNumerator,
                     defaultDenominator);
}

// The signature counts from its own tick here, even inside a bar, whereas BarForTick and
// TickForBar hold its meter back until the next bar line.
Tick BeatLengthForTick(const OrderedObjectList& globals, Tick tick, Tick crotchet,
                       int defaultDenominator) {
  const auto timeSig = TimeSigInForce(*GlobalsIndex::Of(globals), tick);
  const int denominator = timeSig ? timeSig->GetDenominator() : defaultDenominator;
  // Only the beat is read, and it doesn't depend on the numerator, so 1 is just a filler.
  return MakeMeter(1, denominator, crotchet).beat;
}

bool IsCompoundMeter(int numerator, int denominator) {
  constexpr int kQuaver = 8;
  // Three needs its own rule: 3/4 is simple with three beats, while 3/8 is one dotted beat to the
  // bar.
  if (numerator == 3) return denominator >= kQuaver;
  return numerator >= 6 && numerator % 3 == 0;
}

Tick CompoundBeatForTick(const OrderedObjectList& globals, Tick tick, Tick crotchet,
                         int defaultNumerator, int defaultDenominator) {
  const auto timeSig = TimeSigInForce(*GlobalsIndex::Of(globals), tick);
  const int numerator = timeSig ? timeSig->GetNumerator() : defaultNumerator;
  const int denominator = timeSig ? timeSig->GetDenominator() : defaultDenominator;
  if (!IsCompoundMeter(numerator, denominator)) return 0;
  // At a crotchet of 480, 6/8 gives 3 * 240 = 720, two such beats to the bar of 1440. Since a real
  // beat is at least 1, the 0 returned above can't be confused with one.
  return ClampLength(3 * std::int64_t{MakeMeter(1, denominator, crotchet).beat});
}

namespace {

// Adds up whole bars segment by segment until the tick is reached. With a crotchet of 480, a
// default of 4/4 and 3/4 at 2000, tick 6000 counts 3840 / 1920 = 2 bars, then (6000 - 3840) / 1440
// = 1 more, so it is in bar 3, counted from 0.
Bar BarForTickIn(const GlobalsIndex& index, Tick tick, Tick crotchet, int defaultNumerator,
                 int defaultDenominator) {
  std::int64_t bars = 0;
  Tick segmentStart = 0;
  Tick barLength =
      BarLengthOf(TimeSigInForce(index, 0), crotchet, defaultNumerator, defaultDenominator);
  for (const MusicObjectImpl* object : index.All(GlobalsIndex::Kind::TimeSig)) {
    const auto timeSig = AsTimeSig(object);
    if (!timeSig) continue;
    // Once a segment starts at or after the tick, later signatures can't affect the count. This
    // also answers 0 for a tick at or below 0 at the first signature.
    if (segmentStart >= tick) return static_cast<Bar>(bars);
    Tick effective = timeSig->GetTick();
    // A signature at or before 0 adds no bars; it sets the meter and moves the start of counting
    // to its own tick.
    if (effective > 0) {
      const Tick barLine = NextBarLine(segmentStart, effective, barLength);
      // The count stops at the tick when that comes before the bar line. For tick 3000 in the
      // example, 3000 / 1920 adds 1 bar, and the segment start of 3840 then prevents a second
      // count after the loop.
      bars += TicksBetween(segmentStart, std::min(tick, barLine)) / barLength;
      effective = barLine;
    }
    barLength = MakeMeter(timeSig->GetNumerator(), timeSig->GetDenominator(), crotchet).bar;
    segmentStart = effective;
  }
  if (segmentStart < tick) bars += TicksBetween(segmentStart, tick) / barLength;
  return static_cast<Bar>(bars);
}

}  // namespace

Bar BarForTick(const OrderedObjectList& globals, Tick tick, Tick crotchet, int defaultNumerator,
               int defaultDenominator) {
  return BarForTickIn(*GlobalsIndex::Of(globals), tick, crotchet, defaultNumerator,
                      defaultDenominator);
}

namespace {

Tick ClampTick(std::int64_t tick) {
  using Limits = std::numeric_limits<Tick>;
  return static_cast<Tick>(std::clamp<std::int64_t>(tick, Limits::min(), Limits::max()));
}

// Finds a bar's first tick by counting bars up to each signature's bar line. With 4/4 from 0 and
// 3/4 at 2000, bar 3 is 3840 for the first 2 bars plus one of 1440, so 5280. A bar of 0 or less
// gives 0.
std::int64_t TickForBar64In(const GlobalsIndex& index, Bar bar, Tick crotchet, int defaultNumerator,
                            int defaultDenominator) {
  std::int64_t result = 0;
  std::int64_t bars = 0;
  Tick segmentStart = 0;
  Tick barLength =
      BarLengthOf(TimeSigInForce(index, 0), crotchet, defaultNumerator, defaultDenominator);
  for (const MusicObjectImpl* object : index.All(GlobalsIndex::Kind::TimeSig)) {
    const auto timeSig = AsTimeSig(object);
    if (!timeSig) continue;
    // The wanted bar was reached or passed in the segment before, and `result` already holds its
    // start.
    if (bars >= bar) return result;
    Tick effective = timeSig->GetTick();
    result = effective;
    if (effective > 0) {
      const Tick barLine = NextBarLine(segmentStart, effective, barLength);
      result = barLine;
      bars += (barLine - segmentStart) / barLength;
      // The segment ran past the wanted bar, so step back in the old bar length, which must not
      // have been replaced yet. For bar 1 with a signature at 5000, the bar line is 5760 after 3
      // bars, and 5760 - 2 * 1920 = 1920.
      if (bar < bars) result = barLine - (bars - bar) * static_cast<std::int64_t>(barLength);
      effective = barLine;
    }
    barLength = MakeMeter(timeSig->GetNumerator(), timeSig->GetDenominator(), crotchet).bar;
    segmentStart = effective;
  }
  if (bars < bar) result += static_cast<std::int64_t>(barLength) * (bar - bars);
  return result;
}

std::int64_t TickForBar64(const OrderedObjectList& globals, Bar bar, Tick crotchet,
                          int defaultNumerator, int defaultDenominator) {
  return TickForBar64In(*GlobalsIndex::Of(globals), bar, crotchet, defaultNumerator,
                        defaultDenominator);
}

std::int64_t TickForBarBeatTick64(const OrderedObjectList& globals, const BarBeatTick& position,
                                  Tick crotchet, int defaultNumerator, int defaultDenominator) {
  const std::int64_t start =
      TickForBar64(globals, position.bar, crotchet, defaultNumerator, defaultDenominator);
  // Only the lookup uses the clamped start. The sum below keeps the full one, so the caller can
  // still see that a position lies out of range.
  const Tick beatLength =
      BeatLengthForTick(globals, ClampTick(start), crotchet, defaultDenominator);
  return start + std::int64_t{position.beat} * beatLength + position.tick;
}

}  // namespace

Tick TickForBar(const OrderedObjectList& globals, Bar bar, Tick crotchet, int defaultNumerator,
                int defaultDenominator) {
  return ClampTick(TickForBar64(globals, bar, crotchet, defaultNumerator, defaultDenominator));
}

BarTicks BarTicksForTick(const OrderedObjectList& globals, Tick tick, Tick crotchet,
                         int defaultNumerator, int defaultDenominator) {
  // One index serves all three walks, so bar, start and next come from the same signatures.
  const auto index = GlobalsIndex::Of(globals);
  const Bar bar = BarForTickIn(*index, tick, crotchet, defaultNumerator, defaultDenominator);
  return {
      bar, ClampTick(TickForBar64In(*index, bar, crotchet, defaultNumerator, defaultDenominator)),
      ClampTick(TickForBar64In(*index, bar + 1, crotchet, defaultNumerator, defaultDenominator))};
}

BarBeatTick BarBeatTickForTick(const OrderedObjectList& globals, Tick tick, Tick crotchet,
                               int defaultNumerator, int defaultDenominator, int oneBased) {
  const Bar bar = BarForTick(globals, tick, crotchet, defaultNumerator, defaultDenominator);
  const Tick start = TickForBar(globals, bar, crotchet, defaultNumerator, defaultDenominator);
  const Tick beatLength = BeatLengthForTick(globals, tick, crotchet, defaultDenominator);
  BarBeatTick position;
  position.bar = bar;
  // Division truncates towards zero, so a tick before the start gives fields of 0 or less that
  // still add up: -500 with a beat of 480 becomes beat -1 and tick -20.
  position.beat = (tick - start) / beatLength;
  position.tick = (tick - start) % beatLength;
  position.relative = false;
  // Only recorded in the position; the fields above are counted from 0 whatever it says.
  position.oneBased = oneBased;
  return position;
}

Tick TickForBarBeatTick(const OrderedObjectList& globals, const BarBeatTick& position,
                        Tick crotchet, int defaultNumerator, int defaultDenominator) {
  return ClampTick(
      TickForBarBeatTick64(globals, position, crotchet, defaultNumerator, defaultDenominator));
}

std::optional<Tick> CheckedTickForBarBeatTick(const OrderedObjectList& globals,
                                              const BarBeatTick& position, Tick crotchet,
                                              int defaultNumerator, int defaultDenominator) {
  const std::int64_t tick =
      TickForBarBeatTick64(globals, position, crotchet, defaultNumerator, defaultDenominator);
  // The range is tested before narrowing, and out of range is reported as empty rather than moved
  // to a limit. The lower bound mirrors kMaxTick.
  if (tick > kMaxTick || tick < -std::int64_t{kMaxTick}) return std::nullopt;
  return static_cast<Tick>(tick);
}

}  // namespace qv::bl::TimeSigUtils
