/*
 * Lays out score pages on demand and remembers how far the table is known to be consistent.
 * GotoPage walks forward, compares each page's stored range with the start its predecessor
 * implies, and calls the ruler constructor where they disagree, then reads the range back from the
 * table. PageForTick and LastPageForTick search by driving that walk and restore the context's
 * current page afterwards. checkedThrough_ lets later walks skip the verified pages, so whatever
 * changes a range has to lower it.
 */
#include "qvcore/model/pagedetails.h"

#include <fmt/format.h>

#include <algorithm>

#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/terminationcheckpoint.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/staveplan.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

PageDetails::PageDetails(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
                         gsl::not_null<IRulerConstructor*> rulerConstructor,
                         MeasureSource measureSource)
    : context_(context),
      notifier_(notifier),
      rulerConstructor_(rulerConstructor),
      measureSource_(std::move(measureSource)) {
  GrowToLimit();
}

int PageDetails::Limit() const { return std::max(context_->GetControlFlags().maxNumPages, 0); }

// Pages the table does not hold yet read as not laid out.
bool PageDetails::InTable(int page) const {
  // Both bounds are needed: the limit can drop below the size of the table, which never shrinks,
  // or rise before the table has grown.
  return page >= 0 && page <= Limit() && static_cast<std::size_t>(page) < pages_.size();
}

void PageDetails::GrowToLimit() {
  // One more than the limit, because page numbers index the table directly and page 0 has a record
  // too.
  const auto wanted = static_cast<std::size_t>(Limit()) + 1;
  if (pages_.size() < wanted) pages_.resize(wanted);
}

void PageDetails::Unchecked(int page) {
  // With pages checked through 8, a change to page 5 leaves 4, while a change to page 10 leaves 8.
  checkedThrough_ = std::min(checkedThrough_, std::max(page - 1, 0));
}

void PageDetails::InvalidateFrom(int page) {
  // `page` itself keeps its range and its check; only the pages after it lose theirs.
  Unchecked(page + 1);
  for (int i = std::max(page + 1, 0); InTable(i); ++i) {
    pages_[static_cast<std::size_t>(i)].startTick = 0;
    pages_[static_cast<std::size_t>(i)].endTick = 0;
  }
}

PageRange PageDetails::GetPage(int page) const {
  if (!InTable(page)) return {};
  const PageRecord& record = pages_[static_cast<std::size_t>(page)];
  return {record.startTick, record.endTick};
}

void PageDetails::SetPage(int page, Tick startTick, Tick endTick) {
  GrowToLimit();
  if (!InTable(page)) return;
  PageRecord& record = pages_[static_cast<std::size_t>(page)];
  // Storing the same range again keeps the check, so later walks need not go back.
  if (record.startTick != startTick || record.endTick != endTick) Unchecked(page);
  record.startTick = startTick;
  record.endTick = endTick;
}

int PageDetails::StaveGroups(graphics::OutputDeviceType device) const {
  // A kept plan spares measuring the staves; without one the groups are worked out from the paper
  // height less its margins.
  if (const auto plan = StavePlan::Kept(*context_, device)) return plan->Groups();
  const auto song = context_->GetSong();
  if (!song) return 0;
  const IPageSize& pageSize = context_->GetPageSize();
  const geom::Rect<int> margins = pageSize.GetMargins();
  const int usableHeight = pageSize.GetPaperSize().height - margins.top - margins.bottom;
  return bl::StaveListUtils::StaveExtents(song->GetStaves(), usableHeight, context_->GetLineGap(),
                                          device)
      .groups;
}

// With 3 groups, pages 1, 4 and 7 start a cycle. One group needs its own test because page % 1 is
// never 1.
bool PageDetails::StartsCycle(int page, int groups) { return groups == 1 || page % groups == 1; }

void PageDetails::UseDevice(graphics::OutputDeviceType device) {
  if (device == device_) return;
  device_ = device;
  InvalidateFrom(0);
}

int PageDetails::GotoPage(graphics::OutputDeviceType device, int page) {
  UseDevice(device);
  GrowToLimit();
  const int limit = Limit();
  const int target = std::clamp(page, 0, limit);
  const int groups = StaveGroups(device);
  if (groups == 0) return 0;
  // Another group count changes where pages should start, so every page is checked again; ranges
  // that still fit are kept.
  if (groups != checkedGroups_) {
    checkedThrough_ = 0;
    checkedGroups_ = groups;
  }
  // The pages checked before stand as they were: the walk goes on from the last of them.
  const int resumeAfter = std::min(checkedThrough_, std::max(target, 1) - 1);
  PageRange previous = resumeAfter > 0 ? GetPage(resumeAfter) : PageRange{};
  for (int i = resumeAfter + 1;; ++i) {
    TerminationCheckpoint::Pass();
    if (i > limit) return i;
    context_->SetCurrentPage(i);
    // With 2 groups and page 1 covering 0 to 3840, page 2 is expected to start at 0 again and page
    // 3 at 3840.
    const Tick expectedStart = StartsCycle(i, groups) ? previous.endTick : previous.startTick;
    const auto follows = [expectedStart](const PageRange& range) {
      // The second condition rejects a page not laid out: {0, 0} on page 1 has the expected start
      // but spans no time.
      return range.startTick == expectedStart && range.endTick > range.startTick;
    };
    PageRange range = GetPage(i);
    if (!follows(range)) {
      const TextMeasureFn measure = measureSource_ ? measureSource_() : TextMeasureFn{};
      rulerConstructor_->ConstructRulers(context_, notifier_, device, i, expectedStart, measure);
      range = GetPage(i);
    }
    // Advances only from the page directly before, so the checked pages stay an unbroken run. A
    // page that still spans no time is not counted and is tried again on the next walk.
    if (checkedThrough_ == i - 1 && follows(range)) checkedThrough_ = i;
    if (i >= target) return i + 1;
    previous = range;
  }
}

int PageDetails::PageForTick(graphics::OutputDeviceType device, Tick tick, int lastPage) {
  const int remembered = context_->GetCurrentPage();
  int answer = -1;
  // Starts below 0 so that page 1, even if empty, is not taken for a page that adds no time.
  Tick previousEnd = -1;
  for (int i = 1; i <= Limit() && i <= lastPage;) {
    GotoPage(device, i);
    const Tick end = GetPage(i).endTick;
    bool found = tick < end;
    int candidate = i;
    // An end that falls back means the music is over: with ends 3840, 7680 and 0, tick 9000 gives
    // page 2.
    if (end < previousEnd) {
      found = true;
      candidate = std::max(i - 1, 1);
    } else if (end == previousEnd) {
      const int groups = StaveGroups(device);
      // Pages of one cycle share their end, so an equal end means the music is over only where a
      // new cycle would begin.
      if (groups <= 1 || i % groups == 1) {
        found = true;
        candidate = std::max(i - 1, 1);
      }
    }
    if (found) {
      answer = candidate;
      break;
    }
    previousEnd = GetPage(candidate).endTick;
    i = candidate + 1;
  }
  context_->SetCurrentPage(remembered);
  return answer;
}

int PageDetails::LastPageForTick(graphics::OutputDeviceType device, Tick tick) {
  int last = PageForTick(device, tick);
  if (last < 0) return last;
  const int remembered = context_->GetCurrentPage();
  for (;;) {
    const PageRange range = GetPage(last);
    // At the limit the request is clamped to `last` and returns last + 1, which ends the loop.
    if (GotoPage(device, last + 1) != last + 2) break;
    const PageRange next = GetPage(last + 1);
    // A page of the same cycle repeats the start tick; a page past the music spans no time and is
    // not taken in.
    if (next.startTick != range.startTick || next.endTick <= next.startTick) break;
    ++last;
  }
  context_->SetCurrentPage(remembered);
  return last;
}

std::string PageDetails::ToString() const {
  std::string text;
  // Runs over the whole table, so records above a lowered limit are written as well.
  for (const PageRecord& record : pages_) {
    if (!text.empty()) text += ", ";
    text += fmt::format("startTick {} endTick {} isDirty {}", record.startTick, record.endTick,
                        record.isDirty);
  }
  return text;
}

}  // namespace qv
