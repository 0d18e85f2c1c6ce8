#include "qvcore/display/pagedisplayobjects.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/pagewalkindex.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv::bl::ObjectListUtils {
namespace {

// Display: visible on display and metafile; printer: printable. Any other device shows nothing.
bool IsShownOn(const Stave& stave, graphics::OutputDeviceType device) {
  using graphics::OutputDeviceType;
  if (device == OutputDeviceType::Display || device == OutputDeviceType::Metafile) {
    return stave.IsVisible();
  }
  return device == OutputDeviceType::Printer && stave.IsPrintable();
}

// The earliest tick a ruler of the layout holds; the walks start from the song's start, and
// an object that draws only on its ruler cannot draw before this tick.
Tick FirstRulerTick(const Layout& layout) {
  std::optional<Tick> first;
  for (const auto& ruler : layout.GetRulers()) {
    if (ruler) first = std::min(first.value_or(ruler->GetStartTick()), ruler->GetStartTick());
  }
  return first.value_or(kNoTick);
}

bool IsBeforeItsRuler(const MusicObjectImpl& object, Tick firstRulerTick) {
  return object.GetTick() < firstRulerTick && object.DrawsOnlyOnItsRuler();
}

// A track walk's steps for one object: without a stave it always shows; with one, when the
// stave is shown on the device and the ruler holds it.
void AppendIfShown(DisplayObjects& displayObjects, MusicObjectImpl& object,
                   graphics::OutputDeviceType device, const Ruler* ruler) {
  const auto stave = object.GetStave();
  if (!stave || (IsShownOn(*stave, device) && ruler && ruler->ContainsStave(stave))) {
    DisplayObjects own = object.CreateDisplayObjects(device);
    displayObjects.insert(displayObjects.end(), std::make_move_iterator(own.begin()),
                          std::make_move_iterator(own.end()));
  }
}

// The positions, ascending, a walk of the list from its start up to the page's last tick has
// to ask: objects without a stave and those of the staves in the current ruler's range, up to
// the first object past the page; of those that draw only on their own system, none before the
// earliest tick a ruler holds.
PageWalkIndex::Positions PagePositions(const PageWalkIndex& index, const Layout& layout,
                                       const Ruler* ruler, Tick firstRulerTick, Tick last,
                                       graphics::OutputDeviceType device) {
  const std::size_t end = index.FirstPast(last);
  const std::size_t start = index.FirstReaching(firstRulerTick);
  PageWalkIndex::Positions positions;
  const auto take = [&](const PageWalkIndex::StavePositions& own) {
    const auto before = [](std::size_t bound) {
      return [bound](PageWalkIndex::Position position) { return position < bound; };
    };
    const auto anywhereEnd = std::ranges::partition_point(own.anywhere, before(end));
    positions.insert(positions.end(), own.anywhere.begin(), anywhereEnd);
    const auto onRulerStart = std::ranges::partition_point(own.onItsRuler, before(start));
    const auto onRulerEnd = std::ranges::partition_point(own.onItsRuler, before(end));
    if (onRulerStart < onRulerEnd) positions.insert(positions.end(), onRulerStart, onRulerEnd);
  };
  take(index.OnStave(nullptr));
  if (ruler) {
    for (const auto& stave : layout.StavesInRange(*ruler)) {
      if (IsShownOn(*stave, device)) take(index.OnStave(stave.get()));
    }
  }
  std::ranges::sort(positions);
  const auto repeated = std::ranges::unique(positions);
  positions.erase(repeated.begin(), repeated.end());
  return positions;
}

// A walk of the list from its start up to the page's last tick, handing visit each object it
// asks with the current ruler. Objects the walk would pass without drawing (other staves,
// earlier systems) are not visited. Nothing is visited when the layout has no rulers.
template <typename Visit>
void WalkUpToPageEnd(const Layout& layout, const PageRangeFn& pageRange,
                     const OrderedObjectList& list, graphics::OutputDeviceType device,
                     Visit visit) {
  const Tick last = pageRange().second;
  if (!layout.HasRulers()) return;
  const auto ruler = layout.GetCurrentRuler();
  const Tick firstRulerTick = FirstRulerTick(layout);
  const auto index = PageWalkIndex::Of(list);
  for (const auto position :
       PagePositions(*index, layout, ruler.get(), firstRulerTick, last, device)) {
    MusicObjectImpl& object = *index->Objects()[position];
    if (!IsBeforeItsRuler(object, firstRulerTick)) visit(object, ruler.get());
  }
}

}  // namespace

DisplayObjects CollectTrackDisplayObjects(const Layout& layout, const PageRangeFn& pageRange,
                                          const OrderedObjectList& list,
                                          graphics::OutputDeviceType device,
                                          const std::shared_ptr<Track>& track) {
  DisplayObjects objects;
  WalkUpToPageEnd(layout, pageRange, list, device,
                  [&](MusicObjectImpl& object, const Ruler* ruler) {
                    if (!track || object.GetTrack() == track)
                      AppendIfShown(objects, object, device, ruler);
                  });
  return objects;
}

std::vector<TrackDisplayObjects> CollectPageDisplayObjectsByTrack(
    const Layout& layout, const PageRangeFn& pageRange, const OrderedObjectList& list,
    graphics::OutputDeviceType device, const std::function<bool(const Track&)>& takes) {
  std::vector<TrackDisplayObjects> byTrack;
  std::unordered_map<const Track*, std::size_t> slots;
  WalkUpToPageEnd(layout, pageRange, list, device,
                  [&](MusicObjectImpl& object, const Ruler* ruler) {
                    const auto track = object.GetTrack();
                    if (!track || !takes(*track)) return;
                    const auto [slot, added] = slots.try_emplace(track.get(), byTrack.size());
                    if (added) byTrack.push_back({track.get(), {}});
                    AppendIfShown(byTrack[slot->second].objects, object, device, ruler);
                  });
  return byTrack;
}

}  // namespace qv::bl::ObjectListUtils
