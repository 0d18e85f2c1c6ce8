#pragma once
// What laying out a page reads from the song's whole stave list for one kind of device and page
// height: the page-high stave groups, the height of a group's systems and of the tallest group,
// the one shown stave, and, asked for lazily, the key signature at a system's start. A print job
// holds the song unchanged, so while a JobScope lives the plan for the printer is made once and
// kept; otherwise every question gets a fresh plan. Window thread only.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/keysigdetails.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv {

class IQVContext;
class ISong;
class Stave;

class StavePlan {
 public:
  using StaveGroup = bl::StaveListUtils::StaveGroup;

  // Keeps the printer's plan from its first use until the scope ends: the song must not change
  // meanwhile. Scopes nest.
  class JobScope {
   public:
    JobScope();
    JobScope(const JobScope&) = delete;
    JobScope& operator=(const JobScope&) = delete;
    ~JobScope();
  };

  // The plan of the context's song for the device on the context's page size.
  [[nodiscard]] static std::shared_ptr<const StavePlan> For(IQVContext& context,
                                                            graphics::OutputDeviceType device);
  // The same when a print job keeps it for the device; null otherwise.
  [[nodiscard]] static std::shared_ptr<const StavePlan> Kept(IQVContext& context,
                                                             graphics::OutputDeviceType device);

  StavePlan(IQVContext& context, graphics::OutputDeviceType device);

  // StaveListUtils::StaveExtents(...).groups.
  [[nodiscard]] int Groups() const { return groupCount_; }
  // StaveListUtils::LayoutStaves for the page.
  [[nodiscard]] StaveGroup GroupOfPage(int page) const;
  // The height of the staves shown between first and last (a missing one counts as number 0).
  [[nodiscard]] int SystemHeight(const std::shared_ptr<Stave>& first,
                                 const std::shared_ptr<Stave>& last) const;
  // The height of the tallest group's systems.
  [[nodiscard]] int Tallest() const { return tallest_; }
  // StaveListUtils::SingleShownStave.
  [[nodiscard]] const std::shared_ptr<Stave>& SingleShown() const { return singleShown_; }
  // The size of the key signature at a system's start tick, found once per plan and tick.
  [[nodiscard]] Expected<TickAndSpace> KeySigAt(
      Tick tick, const std::function<Expected<TickAndSpace>()>& find) const;

 private:
  [[nodiscard]] bool Fits(IQVContext& context, graphics::OutputDeviceType device) const;
  [[nodiscard]] int HeightBetween(int lowest, int highest) const;

  std::weak_ptr<const ISong> song_;
  const void* staveData_ = nullptr;
  std::size_t staveCount_ = 0;
  graphics::OutputDeviceType device_;
  int usableHeight_ = 0;
  int lineGap_ = 0;

  int groupCount_ = 0;
  std::vector<StaveGroup> groups_;
  // The shown staves' numbers in order, and the running sums of their heights (one more).
  std::vector<int> numbers_;
  std::vector<int> heightsBefore_;
  int tallest_ = 0;
  std::shared_ptr<Stave> singleShown_;
  mutable std::map<Tick, Expected<TickAndSpace>> keySigs_;
};

}  // namespace qv
