#pragma once
// The systems walked for the stave plan a print job keeps. A system taller than a page is
// printed in page-high parts, and every part takes the marks of the whole system: while the
// job keeps the plan, each system is walked once for all its parts. Window thread only.

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/layout/rulemark.h"

namespace qv {

class Ruler;
class StavePlan;

class KeptSystems {
 public:
  // The systems kept for the job's plan; those of an earlier job are let go.
  [[nodiscard]] static KeptSystems& For(const std::shared_ptr<const StavePlan>& plan);

  // Gives the ruler the marks and end tick of the system from `start`, running `walk` on it the
  // first time; returns the end tick `walk` returned (kNoTick: no system starts there).
  Tick Walk(Ruler& ruler, Tick start, int startX, int rightLimit,
            const std::function<Tick()>& walk);

 private:
  struct System {
    std::vector<RuleMark> marks;
    Tick end = kNoTick;
  };
  // Start tick, start x and right limit.
  using Key = std::tuple<Tick, int, int>;

  std::weak_ptr<const StavePlan> plan_;
  std::map<Key, System> systems_;
};

}  // namespace qv
