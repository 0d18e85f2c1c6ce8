#pragma once
// Free functions over the song's stave vector, which is kept in stave-number order with the
// numbers equal to the positions: adding and removing, look-ups, default names, filtering by
// output device, page heights and groups, moving a dragged stave, and the objects of a list
// that lie on one stave.

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv {
class INotifier;
class IPageSize;
}  // namespace qv

namespace qv::bl::StaveListUtils {

using StaveRange = std::span<const std::shared_ptr<Stave>>;

struct Extents {
  int sum = 0;     // height of the shown staves, page units
  int groups = 0;  // page-high groups the shown staves fall into; 0 when none is shown
  bool operator==(const Extents&) const = default;
};

// A stave numbered 0 first takes the number after the largest in the vector, then Insert.
std::uint64_t Add(StaveList& staves, INotifier* notifier, const std::shared_ptr<Stave>& stave);
// Gives the stave an id when it has none (and returns it; 0 otherwise), appends it, sorts by
// number, renumbers from 0 and announces the addition.
std::uint64_t Insert(StaveList& staves, INotifier* notifier, const std::shared_ptr<Stave>& stave);
// Erases the stave without renumbering the rest.
void Remove(StaveList& staves, INotifier* notifier, const Stave* stave);
// Case-insensitive (ASCII) match; nothing for an empty name.
[[nodiscard]] std::shared_ptr<Stave> FindByName(const StaveList& staves, const std::string& name);
[[nodiscard]] std::shared_ptr<Stave> FindByNumber(const StaveList& staves, std::int32_t number);
// "Untitled Stave N" for the first N from 2 on that no stave is called.
[[nodiscard]] std::string MakeDefaultName(const StaveList& staves);
// The one stave shown on the device; null when none or several are.
[[nodiscard]] std::shared_ptr<Stave> SingleShownStave(StaveRange staves,
                                                      graphics::OutputDeviceType device);
[[nodiscard]] StaveList Filter(const StaveList& staves,
                               const std::function<bool(const std::shared_ptr<Stave>&)>& keep);
// The nearest stave before `stave` whose number lies in lowest..highest and that is shown.
[[nodiscard]] std::shared_ptr<Stave> PreviousShownStave(const StaveList& staves,
                                                        graphics::OutputDeviceType device,
                                                        const Stave* stave, std::int32_t lowest,
                                                        std::int32_t highest);
// Where the stave stands in the list (found by its number when that is its place); end when
// it is not there.
[[nodiscard]] StaveList::const_iterator Find(const StaveList& staves, const Stave* stave);
// Numbers the staves by position; each change is recorded and announced.
void Renumber(const StaveList& staves);
// Orders the staves by number, keeping the order of equal numbers, without renumbering;
// fires the stave-list signal.
void SortByNumber(StaveList& staves, INotifier* notifier);
// A stave is lineGap × (spaceAbove + spaceBelow + 4) high. Staves are grouped greedily into
// page-high groups; a stave taller than the usable height gives {0, 0}.
[[nodiscard]] Extents StaveExtents(StaveRange staves, int usableHeight, int lineGap,
                                   graphics::OutputDeviceType device);
// The line gap, from lineGap down by the Layout dialog's stave-size steps to its smallest, at
// which one system of the shown staves fits the usable height; the smallest step when none does.
[[nodiscard]] int LineGapForOnePageSystems(StaveRange staves, int usableHeight, int lineGap,
                                           graphics::OutputDeviceType device);
// The most buffer space a stave may have, above and below together, for it to fit the page
// between the top and bottom margins at this line gap; 0 when not even a bare stave fits.
// Never above kMostBufferSpace.
inline constexpr int kMostBufferSpace = 1000;
[[nodiscard]] int MostBufferSpace(const IPageSize& page, int lineGap);
using StaveGroup = std::pair<std::shared_ptr<Stave>, std::shared_ptr<Stave>>;
// The first and last stave of every group StaveExtents counts, in page order; none when it
// counts none.
[[nodiscard]] std::vector<StaveGroup> StaveGroups(StaveRange staves, int usableHeight, int lineGap,
                                                  graphics::OutputDeviceType device);
// The first and last stave of the group that page `page` (from 1) shows; the groups repeat.
[[nodiscard]] StaveGroup LayoutStaves(StaveRange staves, int usableHeight, int lineGap,
                                      graphics::OutputDeviceType device, int page);
// Places a dragged stave before the first stave of the system (rulerFirst..rulerLast) that
// lies below the new offset, or at the end, and renumbers.
bool MoveStave(StaveList& staves, const std::shared_ptr<Stave>& rulerFirst,
               const std::shared_ptr<Stave>& rulerLast, const std::shared_ptr<Stave>& stave,
               std::int32_t newOffset);

// Whether the object is a clef at tick 0: one that opens its stave.
[[nodiscard]] bool IsInitialClef(const MusicObjectImpl& object);
// The first clef at tick 0 on the stave; `last` when there is none.
[[nodiscard]] OrderedObjectList::const_iterator FindInitialClef(
    OrderedObjectList::const_iterator first, OrderedObjectList::const_iterator last,
    const std::shared_ptr<Stave>& stave);

// The music objects of the list that lie on the stave, in list order, filtered lazily.
[[nodiscard]] inline auto ObjectsOnStave(const OrderedObjectList& list,
                                         std::shared_ptr<Stave> stave) {
  return std::ranges::subrange(list.begin(), list.end()) |
         std::views::filter([stave = std::move(stave)](const auto& element) {
           const auto* object = dynamic_cast<const MusicObjectImpl*>(element.second.get());
           return object && object->GetStave() == stave;
         });
}

// Inserts the objects of such a range at `position`; returns the first inserted one.
template <typename Range>
std::vector<std::shared_ptr<IPersistable>>::iterator AppendObjectsOnStave(
    std::vector<std::shared_ptr<IPersistable>>& out,
    std::vector<std::shared_ptr<IPersistable>>::iterator position, Range&& objects) {
  std::vector<std::shared_ptr<IPersistable>> found;
  for (const auto& element : objects) found.push_back(element.second);
  return out.insert(position, found.begin(), found.end());
}

}  // namespace qv::bl::StaveListUtils
