#pragma once
// The systems walked for the stave plan a print job keeps. A system taller than a page is
// printed in page-high parts, and every part takes the marks of the whole system: while the
// job keeps the plan, each system is walked once for all its parts, the room of the song's
// objects is read once for all the walks, and how far the staves of a system reach once for all
// its parts. Window thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/layout/objectroom.h"
#include "qvcore/layout/rulemark.h"
#include "qvcore/layout/stavereaches.h"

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
  // What the staves reach on the system of the ticks [start, end), read the first time and
  // again after the song's note list changed.
  [[nodiscard]] const StaveReaches& Reaches(const ISong& song, Tick start, Tick end);

 private:
  struct System {
    std::vector<RuleMark> marks;
    Tick end = kNoTick;
  };
  // Start tick, start x and right limit.
  using Key = std::tuple<Tick, int, int>;

  std::weak_ptr<const StavePlan> plan_;
  std::map<Key, System> systems_;
  std::map<std::pair<Tick, Tick>, StaveReaches> reaches_;
  std::optional<ObjectRoom> pieces_;
};

}  // namespace qv
