#pragma once
// The kinds of rule mark an object is drawn at, and the tools' snap mode: what a music object
// names when it asks the page for the x of its tick.

#include <array>
#include <cstdint>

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

}  // namespace qv
