#pragma once
// The page table: for every page of the score the tick range it shows. Pages are laid out on
// demand through the ruler constructor, each starting where the one before it ended; when the
// staves need G page-high groups, every G consecutive pages repeat one span of time, one group
// each. Owned by the context; window thread only.

#include <functional>
#include <gsl/pointers>
#include <limits>
#include <string>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/model/irulerconstructor.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv {

class INotifier;
class IQVContext;

// A page's tick range; {0, 0} is a page not laid out.
struct PageRange {
  Tick startTick = 0;
  Tick endTick = 0;
  bool operator==(const PageRange&) const = default;
};

class PageDetails {
 public:
  // Gives the ruler constructor a way to measure texts on the page window while it lays out.
  using MeasureSource = std::function<TextMeasureFn()>;

  // The table holds pages 0..Limits.MaxNoOfPages and grows when the limit is raised later.
  PageDetails(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
              gsl::not_null<IRulerConstructor*> rulerConstructor, MeasureSource measureSource);

  // Clears the tick ranges of the pages after `page`.
  void InvalidateFrom(int page);
  // {0, 0} for a page outside 0..limit.
  [[nodiscard]] PageRange GetPage(int page) const;
  // Ignored for a page outside 0..limit.
  void SetPage(int page, Tick startTick, Tick endTick);
  // Lays out every missing or invalid page from 1 up to `page` (clamped to 0..limit) and
  // returns the page after it; 0 when no stave can be laid out; limit + 1 when the walk runs
  // past the limit. Leaves the context's current page at the last page walked.
  int GotoPage(graphics::OutputDeviceType device, int page);
  // The first page whose range holds the tick, laying pages out as far as needed; the last
  // page that still adds time for a tick past the music; -1 when the table runs out first.
  // The context's current page is left as it was. The walk stops after `lastPage`: -1 when the
  // tick lies on no page up to there.
  [[nodiscard]] int PageForTick(graphics::OutputDeviceType device, Tick tick,
                                int lastPage = std::numeric_limits<int>::max());
  // As PageForTick, with the pages after it that show the other page-high stave groups of the
  // same bars.
  [[nodiscard]] int LastPageForTick(graphics::OutputDeviceType device, Tick tick);
  // Every record, page 0 included: "startTick S endTick E isDirty false", joined by ", ".
  [[nodiscard]] std::string ToString() const;

 private:
  struct PageRecord {
    Tick startTick = 0;
    Tick endTick = 0;
    bool isDirty = false;  // kept for the state dump; nothing sets it
  };

  // The current Limits.MaxNoOfPages, never below 0.
  [[nodiscard]] int Limit() const;
  [[nodiscard]] bool InTable(int page) const;
  void GrowToLimit();
  // Pages are laid out for one kind of device at a time (printers and screens show different
  // staves): another kind starts the table afresh.
  void UseDevice(graphics::OutputDeviceType device);
  // Page-high stave groups on the device; 0 when nothing can be laid out.
  [[nodiscard]] int StaveGroups(graphics::OutputDeviceType device) const;
  [[nodiscard]] static bool StartsCycle(int page, int groups);
  // Forgets the check of `page` and of the pages after it.
  void Unchecked(int page);

  gsl::not_null<IQVContext*> context_;
  gsl::not_null<INotifier*> notifier_;
  gsl::not_null<IRulerConstructor*> rulerConstructor_;
  MeasureSource measureSource_;
  std::vector<PageRecord> pages_;
  graphics::OutputDeviceType device_ = graphics::OutputDeviceType::Display;
  // Pages 1..checkedThrough_ were found to follow on from each other with checkedGroups_
  // stave groups, and no record of them changed since: a walk resumes after them.
  int checkedThrough_ = 0;
  int checkedGroups_ = 0;
};

}  // namespace qv
