#pragma once
// A rule mark ties a tick to an x on a ruler (one system of the page). Notes, signatures, bar
// lines and spacers ask the ruler for the x of their tick; the tools ask it for the tick of x.

#include <array>
#include <cstdint>

#include "qvcore/foundation/types.h"

namespace qv {

// The kinds of mark a ruler holds (10..17) and two selectors that are only arguments:
// AnyFirst and AnyLast give the leftmost / rightmost mark at a tick, or the x interpolated
// between the marks around it. AnyLast is where objects at a tick are drawn.
enum class RuleMarkType : std::int32_t {
  Invalid = -1,
  AnyFirst = 0,
  AnyLast = 1,
  Division = 10,  // a beat subdivision: where a note or rest at that tick is drawn
  TimeSig = 11,   // the centre of a time signature
  KeySig = 12,    // the start of a key signature
  Bar = 13,       // a bar line
  Unused = 14,    // never created; listed among all kinds
  Pad = 15,       // an edge of extra space: before a bar line, or either side of a pad
  Triplet = 16,   // a subdivision off the plain divisions (triplet spacing)
  Clef = 17,      // the start of a clef
};

// Every real mark kind, for callers that accept any mark.
inline constexpr std::array<RuleMarkType, 8> AllRuleMarkTypes{
    RuleMarkType::Division, RuleMarkType::TimeSig, RuleMarkType::KeySig,  RuleMarkType::Bar,
    RuleMarkType::Unused,   RuleMarkType::Pad,     RuleMarkType::Triplet, RuleMarkType::Clef};

// The snap mode of the tools (the context's snap setting).
enum class Snap : std::int32_t { Off = 0, On = 1 };

struct RuleMark {
  // The invalid mark: type Invalid, x 0, tick 0.
  constexpr RuleMark() = default;
  constexpr RuleMark(int x, Tick tick, RuleMarkType type) : type(type), x(x), tick(tick) {}

  [[nodiscard]] constexpr bool IsValid() const { return type != RuleMarkType::Invalid; }
  bool operator==(const RuleMark&) const = default;

  RuleMarkType type = RuleMarkType::Invalid;
  int x = 0;  // page x
  Tick tick = 0;
};

}  // namespace qv
