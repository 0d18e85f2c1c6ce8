/*
 * Measures the shown staves once for a device, line gap and usable page height, then answers
 * layout questions from the stored groups and running height sums. For asks Kept first, which
 * reuses this thread's plan while a JobScope is open and the device is the printer, and rebuilds
 * it when Fits reports a mismatch. Outside a job, each call to For builds a new plan.
 */
#include "qvcore/model/staveplan.h"

#include <algorithm>
#include <utility>

#include "qvcore/model/ipagesize.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

namespace {

// The printer's plan kept for the print jobs running on this thread.
struct KeptStavePlan {
  int scopes = 0;
  std::shared_ptr<const StavePlan> plan;
};

// Each thread has its own scope count and plan, so a JobScope must end on the thread that opened
// it.
KeptStavePlan& JobStavePlan() {
  thread_local KeptStavePlan kept;
  return kept;
}

int UsableHeight(IQVContext& context) {
  const IPageSize& pageSize = context.GetPageSize();
  const geom::Rect<int> margins = pageSize.GetMargins();
  return pageSize.GetPaperSize().height - margins.top - margins.bottom;
}

// One stave's height on a system: its lines and the space above and below them.
int PlannedStaveHeight(const Stave& stave, int gap) {
  return gap * (stave.GetSpaceAbove() + stave.GetSpaceBelow() + 4);
}

}  // namespace

StavePlan::JobScope::JobScope() { ++JobStavePlan().scopes; }

StavePlan::JobScope::~JobScope() {
  KeptStavePlan& kept = JobStavePlan();
  // An inner scope takes the count from 2 to 1 and leaves the plan in place; only the outermost
  // one drops it.
  if (--kept.scopes == 0) kept.plan.reset();
}

std::shared_ptr<const StavePlan> StavePlan::For(IQVContext& context,
                                                graphics::OutputDeviceType device) {
  if (auto kept = Kept(context, device)) return kept;
  return std::make_shared<const StavePlan>(context, device);
}

std::shared_ptr<const StavePlan> StavePlan::Kept(IQVContext& context,
                                                 graphics::OutputDeviceType device) {
  KeptStavePlan& kept = JobStavePlan();
  if (kept.scopes == 0 || device != graphics::OutputDeviceType::Printer) return nullptr;
  if (!kept.plan || !kept.plan->Fits(context, device)) {
    kept.plan = std::make_shared<const StavePlan>(context, device);
  }
  return kept.plan;
}

StavePlan::StavePlan(IQVContext& context, graphics::OutputDeviceType device)
    : device_(device), usableHeight_(UsableHeight(context)), lineGap_(context.GetLineGap()) {
  const auto song = context.GetSong();
  if (!song) return;
  song_ = song;
  const StaveList& staves = song->GetStaves();
  // Kept only to be compared in Fits, never dereferenced. The song is held weakly, so a plan does
  // not keep it alive.
  staveData_ = staves.data();
  staveCount_ = staves.size();
  groupCount_ = bl::StaveListUtils::StaveExtents(staves, usableHeight_, lineGap_, device).groups;
  groups_ = bl::StaveListUtils::StaveGroups(staves, usableHeight_, lineGap_, device);
  std::vector<std::pair<int, int>> heights;  // number, height
  for (const auto& stave : staves) {
    if (stave->IsShownOn(device)) {
      heights.emplace_back(stave->GetStaveNumber(), PlannedStaveHeight(*stave, lineGap_));
    }
  }
  // HeightBetween searches the numbers by bisection, so they must ascend.
  std::ranges::stable_sort(heights, {}, &std::pair<int, int>::first);
  // Entry i is the height of the first i shown staves: heights 80, 100 and 80 give 0, 80, 180,
  // 260. The loop over the groups must come after this, since SystemHeight reads these sums.
  heightsBefore_.push_back(0);
  for (const auto& [number, height] : heights) {
    numbers_.push_back(number);
    heightsBefore_.push_back(heightsBefore_.back() + height);
  }
  for (const auto& [first, last] : groups_)
    tallest_ = std::max(tallest_, SystemHeight(first, last));
  singleShown_ = bl::StaveListUtils::SingleShownStave(staves, device);
}

// Compares the song, the list's storage and size, and the page measures, but not the staves'
// spacing or visibility. That is why the song has to stay unchanged during a job.
bool StavePlan::Fits(IQVContext& context, graphics::OutputDeviceType device) const {
  const auto song = context.GetSong();
  if (!song || song != song_.lock()) return false;
  const StaveList& staves = song->GetStaves();
  return device == device_ && staves.data() == staveData_ && staves.size() == staveCount_ &&
         UsableHeight(context) == usableHeight_ && context.GetLineGap() == lineGap_;
}

StavePlan::StaveGroup StavePlan::GroupOfPage(int page) const {
  // Also keeps the remainder below from dividing by zero.
  if (groups_.empty()) return {};
  const int target = (page - 1) % static_cast<int>(groups_.size());
  if (target < 0) return {};
  return groups_[static_cast<std::size_t>(target)];
}

int StavePlan::SystemHeight(const std::shared_ptr<Stave>& first,
                            const std::shared_ptr<Stave>& last) const {
  return HeightBetween(first ? first->GetStaveNumber() : 0, last ? last->GetStaveNumber() : 0);
}

int StavePlan::HeightBetween(int lowest, int highest) const {
  if (lowest > highest) return 0;
  // Both bounds are inclusive and need not be shown staves. With numbers 0, 1, 2 and sums 0, 80,
  // 180, 260, the range 1 to 2 gives from = 1 and to = 3, so 260 - 80 = 180.
  const auto from = std::ranges::lower_bound(numbers_, lowest) - numbers_.begin();
  const auto to = std::ranges::upper_bound(numbers_, highest) - numbers_.begin();
  return heightsBefore_[static_cast<std::size_t>(to)] -
         heightsBefore_[static_cast<std::size_t>(from)];
}

Expected<TickAndSpace> StavePlan::KeySigAt(
    Tick tick, const std::function<Expected<TickAndSpace>()>& find) const {
  const auto kept = keySigs_.find(tick);
  if (kept != keySigs_.end()) return kept->second;
  // find runs only for a tick not seen before. An error result is stored as well, so a failed
  // search is not repeated for that tick while this plan lives.
  return keySigs_.emplace(tick, find()).first->second;
}

}  // namespace qv
