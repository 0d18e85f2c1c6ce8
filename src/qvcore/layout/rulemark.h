#pragma once
// A rule mark ties a tick to an x on a ruler (one system of the page). Notes, signatures, bar
// lines and spacers ask the ruler for the x of their tick; the tools ask it for the tick of x.

#include "qvcore/foundation/types.h"
#include "qvcore/model/rulemarktype.h"

namespace qv {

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
