/*
 * Keeps one cache per thread, tied to a single stave plan, of walked systems, stave reaches and
 * object room. For must be called first, as it empties the cache when the plan changes.
 */
#include "qvcore/layout/keptsystems.h"

#include "qvcore/layout/ruler.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/staveplan.h"

namespace qv {

KeptSystems& KeptSystems::For(const std::shared_ptr<const StavePlan>& plan) {
  thread_local KeptSystems kept;
  // Ownership is compared, not the pointer value. A null plan counts as expired and so starts
  // afresh each time.
  const bool samePlan =
      !kept.plan_.expired() && !kept.plan_.owner_before(plan) && !plan.owner_before(kept.plan_);
  if (!samePlan) {
    kept.plan_ = plan;
    kept.systems_.clear();
    kept.reaches_.clear();
    kept.pieces_.reset();
  }
  return kept;
}

Tick KeptSystems::Walk(Ruler& ruler, Tick start, int startX, int rightLimit,
                       const std::function<Tick()>& walk) {
  const auto [found, added] = systems_.try_emplace({start, startX, rightLimit});
  System& system = found->second;
  if (added) {
    system.end = walk();
    // Read after the walk, which is expected to have left its marks on the ruler.
    system.marks = ruler.GetMarks();
    return system.end;
  }
  ruler.SetStartTick(start);
  ruler.SetMarks(system.marks);
  if (system.end != kNoTick) ruler.SetEndTick(system.end);
  return system.end;
}

ObjectRoom& KeptSystems::Pieces(const std::shared_ptr<const ISong>& song,
                                graphics::OutputDeviceType device, int gap) {
  if (!pieces_ || !pieces_->Of(song, device, gap)) pieces_.emplace(song, device, gap);
  return *pieces_;
}

const StaveReaches& KeptSystems::Reaches(const ISong& song, Tick start, Tick end) {
  const auto found = reaches_.find({start, end});
  // A kept entry whose note list has changed is replaced below.
  if (found != reaches_.end() && found->second.Describes(song.GetNoteList())) return found->second;
  return reaches_.insert_or_assign({start, end}, StaveReaches(song, start, end)).first->second;
}

}  // namespace qv
