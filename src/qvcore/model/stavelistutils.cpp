/*
 * Keeps a stave list in number order and works out how its shown staves fall into page-high
 * groups. Add picks a number and hands over to Insert, which sorts and renumbers; Remove and
 * SortByNumber leave the numbers alone, so Find checks the place a number points to before relying
 * on it. WalkGroups alone decides where a group ends: StaveExtents takes its count and StaveGroups
 * its starting indexes, so the two agree for equal arguments, and LayoutStaves picks one of those
 * groups by page.
 */
#include "qvcore/model/stavelistutils.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "notifier/inotifier.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/stave.h"
#include "qvcore/records/layoutargs.h"

namespace qv::bl::StaveListUtils {

namespace {

constexpr int kStaveListChangedSignal = 0;

// Null entries and objects of another class count as not shown, so the group walk passes over
// them.
bool IsShownStave(const std::shared_ptr<Stave>& stave, graphics::OutputDeviceType device) {
  return stave && stave->GetObjectClass() == static_cast<int>(ObjectClass::Stave) &&
         stave->IsShownOn(device);
}

// Widened before adding and multiplying, so large spacings cannot overflow int. The 4 is the gaps
// between the five stave lines.
long long StaveHeight(const Stave& stave, int lineGap) {
  return static_cast<long long>(lineGap) *
         (static_cast<long long>(stave.GetSpaceAbove()) + stave.GetSpaceBelow() + 4);
}

int SaturatedInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// Walks the shown staves, grouping them greedily into page-high groups, and tells `onGroup`
// the index of every group after the first and the stave that starts it. Returns nullopt when
// a single stave is taller than the page, the last one included, which no group can hold.
template <typename OnGroup>
std::optional<Extents> WalkGroups(StaveRange staves, int usableHeight, int lineGap,
                                  graphics::OutputDeviceType device, OnGroup onGroup) {
  Extents extents;
  long long sum = 0;
  long long total = 0;
  const std::shared_ptr<Stave>* last = staves.empty() ? nullptr : &staves.back();
  for (std::size_t i = 0; i < staves.size();) {
    const auto& stave = staves[i];
    if (!IsShownStave(stave, device)) {
      ++i;
      continue;
    }
    const long long height = StaveHeight(*stave, lineGap);
    sum += height;
    total += height;
    extents.groups = std::max(extents.groups, 1);
    // The total covers the current group alone. With a usable height of 100 and three staves of
    // 40, it reaches 40, 80 and then 120, so the third stave opens group 2 and onGroup receives
    // (1, 2). A stave that by itself exceeds the height would overflow a new group too, so the
    // walk gives up instead of looping on it.
    if (total > usableHeight) {
      if (height > usableHeight) return std::nullopt;
      extents.groups += 1;
      total = 0;
      onGroup(extents.groups - 1, i);
      // Examined again as the first stave of the new group, where it fits.
      if (&stave != last) continue;
    }
    ++i;
  }
  extents.sum = SaturatedInt(sum);
  return extents;
}

}  // namespace

std::uint64_t Add(StaveList& staves, INotifier* notifier, const std::shared_ptr<Stave>& stave) {
  // Number 0 is read as "not numbered yet": with staves 0 to 3 in the list the new one gets 4, and
  // in an empty list it stays 0. To put a stave at the front of a filled list, call Insert
  // directly. The raw setter keeps this provisional number out of the undo record.
  if (stave->GetStaveNumber() == 0) {
    const auto highest =
        std::ranges::max_element(staves, {}, [](const auto& s) { return s->GetStaveNumber(); });
    stave->SetStaveNumberRaw(highest == staves.end() ? 0 : (*highest)->GetStaveNumber() + 1);
  }
  return Insert(staves, notifier, stave);
}

std::uint64_t Insert(StaveList& staves, INotifier* notifier, const std::shared_ptr<Stave>& stave) {
  std::uint64_t newId = 0;
  if (stave->GetId() == 0) {
    newId = NewObjectId();
    stave->SetId(newId);
  }
  staves.push_back(stave);
  std::sort(staves.begin(), staves.end(),
            [](const auto& a, const auto& b) { return a->GetStaveNumber() < b->GetStaveNumber(); });
  // Closes gaps before anyone is told, so listeners to the two notifications below find numbers
  // equal to positions. A stave numbered 5 that joins staves 0, 1 and 2 ends up as 3.
  Renumber(staves);
  notifier->Notify(kStaveListChangedSignal);
  notifier->Notify(ActionType::Added, static_cast<const IPersistable*>(stave.get()));
  return newId;
}

void Remove(StaveList& staves, INotifier* notifier, const Stave* stave) {
  // Matches by address, not by number or name. The signal fires even when nothing was erased.
  // Until the next renumbering, later staves carry numbers one above their positions.
  std::erase_if(staves, [&](const auto& s) { return s.get() == stave; });
  notifier->Notify(kStaveListChangedSignal);
}

std::shared_ptr<Stave> FindByName(const StaveList& staves, const std::string& name) {
  if (name.empty()) return nullptr;
  const auto found = std::ranges::find_if(
      staves, [&](const auto& stave) { return EqualsIgnoringAsciiCase(stave->GetName(), name); });
  return found == staves.end() ? nullptr : *found;
}

std::shared_ptr<Stave> FindByNumber(const StaveList& staves, std::int32_t number) {
  const auto found = std::ranges::find_if(
      staves, [&](const auto& stave) { return stave->GetStaveNumber() == number; });
  return found == staves.end() ? nullptr : *found;
}

std::string MakeDefaultName(const StaveList& staves) {
  // Ends at the latest after one more try than there are staves. The first gap is used: if 2 and 4
  // are taken the result ends in 3, and a name differing only in case counts as taken.
  for (std::int64_t counter = 2;; ++counter) {
    std::string candidate = fmt::format("Untitled Stave {}", counter);
    if (!FindByName(staves, candidate)) return candidate;
  }
}

std::shared_ptr<Stave> SingleShownStave(StaveRange staves, graphics::OutputDeviceType device) {
  std::shared_ptr<Stave> single;
  for (const auto& stave : staves) {
    if (!stave->IsShownOn(device)) continue;
    if (single) return nullptr;
    single = stave;
  }
  return single;
}

StaveList Filter(const StaveList& staves,
                 const std::function<bool(const std::shared_ptr<Stave>&)>& keep) {
  StaveList kept;
  std::ranges::copy_if(staves, std::back_inserter(kept), keep);
  return kept;
}

std::shared_ptr<Stave> PreviousShownStave(const StaveList& staves,
                                          graphics::OutputDeviceType device, const Stave* stave,
                                          std::int32_t lowest, std::int32_t highest) {
  const auto self = Find(staves, stave);
  if (self == staves.end()) return nullptr;
  // A reverse iterator made from self starts at the element before it, so the stave itself is
  // never returned, and the first stave in the list yields null. Numbers out of range are skipped
  // rather than ending the search.
  for (auto it = std::make_reverse_iterator(self); it != staves.rend(); ++it) {
    const std::int32_t number = (*it)->GetStaveNumber();
    if (number >= lowest && number <= highest && (*it)->IsShownOn(device)) return *it;
  }
  return nullptr;
}

StaveList::const_iterator Find(const StaveList& staves, const Stave* stave) {
  if (stave == nullptr) return staves.end();
  // Where its number says, unless the list has changed since it was numbered.
  const std::int32_t number = stave->GetStaveNumber();
  // The address comparison guards the shortcut: after a removal the slot may hold another stave,
  // and the search below then takes over.
  if (number >= 0 && static_cast<std::size_t>(number) < staves.size() &&
      staves[static_cast<std::size_t>(number)].get() == stave) {
    return staves.begin() + number;
  }
  return std::ranges::find_if(staves, [&](const auto& s) { return s.get() == stave; });
}

void SortByNumber(StaveList& staves, INotifier* notifier) {
  std::ranges::stable_sort(staves, {}, [](const auto& s) { return s->GetStaveNumber(); });
  notifier->Notify(kStaveListChangedSignal);
}

// The list is const but its staves are changed. SetStaveNumber acts only on a differing value, so
// staves already in place leave no undo record.
void Renumber(const StaveList& staves) {
  for (std::size_t i = 0; i < staves.size(); ++i) {
    staves[i]->SetStaveNumber(static_cast<std::int32_t>(i));
  }
}

Extents StaveExtents(StaveRange staves, int usableHeight, int lineGap,
                     graphics::OutputDeviceType device) {
  // A stave too tall for the page becomes zero groups, the same answer as when nothing is shown.
  return WalkGroups(staves, usableHeight, lineGap, device, [](int, std::size_t) {})
      .value_or(Extents{});
}

int LineGapForOnePageSystems(StaveRange staves, int usableHeight, int lineGap,
                             graphics::OutputDeviceType device) {
  int gap = lineGap;
  // The next step is tested before it is taken, so the loop cannot go below kSmallestLineGap; a
  // gap less than one step above it comes back unchanged.
  while (gap - records::kLineGapStep >= records::kSmallestLineGap &&
         StaveExtents(staves, usableHeight, gap, device).groups > 1) {
    gap -= records::kLineGapStep;
  }
  return gap;
}

int MostBufferSpace(const IPageSize& page, int lineGap) {
  const geom::Rect<int> margins = page.GetMargins();
  const long long usable =
      static_cast<long long>(page.GetPaperSize().height) - margins.top - margins.bottom;
  // Guards the division below. There, a usable height of 1000 at gap 10 leaves 100 - 4 = 96 gaps
  // of buffer, while gap 300 gives 3 - 4 = -1, which is raised to 0.
  if (lineGap <= 0) return kMostBufferSpace;
  return static_cast<int>(std::clamp<long long>(usable / lineGap - 4, 0, kMostBufferSpace));
}

std::vector<StaveGroup> StaveGroups(StaveRange staves, int usableHeight, int lineGap,
                                    graphics::OutputDeviceType device) {
  // The first group starts at index 0 and the last one runs to the end of the range, whether or
  // not those staves are shown. With five staves and starts 0 and 3, the pairs are staves 0 to 2
  // and 3 to 4.
  std::vector<std::size_t> starts{0};
  const auto extents = WalkGroups(staves, usableHeight, lineGap, device,
                                  [&](int, std::size_t index) { starts.push_back(index); });
  std::vector<StaveGroup> groups;
  // Without this test the initial 0 in starts would produce a group even for an empty range.
  if (!extents || extents->groups == 0) return groups;
  for (std::size_t group = 0; group < starts.size(); ++group) {
    const std::size_t last = group + 1 < starts.size() ? starts[group + 1] - 1 : staves.size() - 1;
    groups.emplace_back(staves[starts[group]], staves[last]);
  }
  return groups;
}

StaveGroup LayoutStaves(StaveRange staves, int usableHeight, int lineGap,
                        graphics::OutputDeviceType device, int page) {
  const auto groups = StaveGroups(staves, usableHeight, lineGap, device);
  if (groups.empty()) return {};
  // Pages count from 1: with three groups, page 5 gives 4 % 3 = 1, the second group. The remainder
  // keeps the sign of page - 1, so page 0 gives -1 here and an empty pair.
  const int target = (page - 1) % static_cast<int>(groups.size());
  if (target < 0) return {};
  return groups[static_cast<std::size_t>(target)];
}

bool MoveStave(StaveList& staves, const std::shared_ptr<Stave>& rulerFirst,
               const std::shared_ptr<Stave>& rulerLast, const std::shared_ptr<Stave>& stave,
               std::int32_t newOffset) {
  const std::int32_t lowest = rulerFirst ? rulerFirst->GetStaveNumber() : 0;
  const std::int32_t highest = rulerLast ? rulerLast->GetStaveNumber() : 0;
  StaveList reordered;
  bool placed = false;
  for (const auto& other : staves) {
    if (other == stave) continue;
    const std::int32_t number = other->GetStaveNumber();
    // Compares against offsets from before the move. With staves 0, 1 and 2 at 0, 100 and 200,
    // dragging stave 0 to 150 passes stave 1 and lands before stave 2, giving the order 1, 0, 2.
    // Staves of other systems are excluded by number, because offsets are relative to a system.
    if (!placed && number >= lowest && number <= highest && newOffset < other->GetScreenOffset()) {
      reordered.push_back(stave);
      placed = true;
    }
    reordered.push_back(other);
  }
  if (!placed) reordered.push_back(stave);
  Renumber(reordered);
  staves = std::move(reordered);
  return true;
}

bool IsInitialClef(const MusicObjectImpl& object) {
  return object.GetTick() == 0 && object.GetObjectType() == static_cast<int>(ObjectType::Clef);
}

OrderedObjectList::const_iterator FindInitialClef(OrderedObjectList::const_iterator first,
                                                  OrderedObjectList::const_iterator last,
                                                  const std::shared_ptr<Stave>& stave) {
  return std::find_if(first, last, [&](const auto& element) {
    // List elements that are not music objects fail the cast and are passed over.
    const auto* object = dynamic_cast<const MusicObjectImpl*>(element.second.get());
    return object && object->GetStave() == stave && IsInitialClef(*object);
  });
}

}  // namespace qv::bl::StaveListUtils
