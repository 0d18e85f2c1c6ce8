#pragma once
// The systems walked for the stave plan a print job keeps. A system taller than a page is
// printed in page-high parts, and every part takes the marks of the whole system: while the
// job keeps the plan, each system is walked once for all its parts, and the room of the song's
// objects is read once for all the walks. Window thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/layout/objectroom.h"
#include "qvcore/layout/rulemark.h"

namespace qv {

class ISong;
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
  // The room pieces of the song on the device at the line gap, kept for the job's walks.
  [[nodiscard]] ObjectRoom& Pieces(const std::shared_ptr<const ISong>& song,
                                   graphics::OutputDeviceType device, int gap);

 private:
  struct System {
    std::vector<RuleMark> marks;
    Tick end = kNoTick;
  };
  // Start tick, start x and right limit.
  using Key = std::tuple<Tick, int, int>;

  std::weak_ptr<const StavePlan> plan_;
  std::map<Key, System> systems_;
  std::optional<ObjectRoom> pieces_;
};

}  // namespace qv
