#include "qvcore/edits/regionedits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "qvcore/edits/selectionedits.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/objectlistutils.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

namespace {

constexpr int kInsertRegionName = 390;
constexpr int kDeleteRegionName = 391;
constexpr int kOneBased = 1;

using Collector = std::function<void(const OrderedObjectList&, SelectedObjects&)>;

// The region edits take objects from these lists only, in this order.
std::array<const OrderedObjectList*, 3> RegionLists(const ISong& song) {
  return {&song.GetNoteList(), &song.GetKeySigList(), &song.GetGlobalsList()};
}

SelectedObjects Collect(const ISong& song, const Collector& collect) {
  SelectedObjects objects;
  for (const OrderedObjectList* list : RegionLists(song)) collect(*list, objects);
  return objects;
}

// Each list's objects from the tick on move as one group, so none replaces another that
// moves with it.
void MovePlaced(ISong& song, const std::shared_ptr<Stave>& stave, Tick from, bool forward,
                const std::function<void(MusicObjectImpl&)>& move) {
  for (const OrderedObjectList* list : RegionLists(song)) {
    SelectedObjects objects;
    bl::ObjectListUtils::CollectFromTick(*list, stave, from, objects);
    SelectionEdits::MovePlaced(song, objects, forward, move);
  }
}

// An unset position (-1) starts the region at the beginning of the song.
Tick StartTick(Tick start) { return start < 0 ? 0 : start; }

Tick EndTick(const ISong& song, Tick start, const BarBeatTick& length) {
  const auto meter = bl::TimeSigUtils::DefaultMeter(song.GetContext());
  const Tick crotchet = song.GetCrotchetDuration();
  const auto& globals = song.GetGlobalsList();
  const BarBeatTick from = bl::TimeSigUtils::BarBeatTickForTick(
      globals, start, crotchet, meter.numerator, meter.denominator, kOneBased);
  return bl::TimeSigUtils::TickForBarBeatTick(globals, from + length, crotchet, meter.numerator,
                                              meter.denominator);
}

}  // namespace

void RegionEdits::DeleteRegion(ISong& song, Tick start, const BarBeatTick& length,
                               const std::shared_ptr<Stave>& stave) {
  if (length.IsZero()) return;
  song.StartNewOperation(ResourceStrings::GetString(kDeleteRegionName), kUndoableOperation);
  const Tick from = StartTick(start);
  const Tick to = EndTick(song, from, length);
  IQVContext* context = song.GetContext();
  auto region = MakeSelectList(true, context, context->GetNotifier(), context->GetUndoManager());
  SelectedObjects inRegion = Collect(song, [&](const auto& list, SelectedObjects& out) {
    bl::ObjectListUtils::CollectInTickRange(list, stave, from, to, out);
  });
  region->Swap(inRegion);
  region->ClearObjects();
  region->Reset();
  // What followed the region closes the gap by the region's own length, so a meter change
  // after it stays on its bar line even when the region held another one.
  const std::int64_t gap = std::int64_t{to} - from;
  MovePlaced(song, stave, to, gap < 0, [gap](MusicObjectImpl& object) {
    const std::int64_t target = object.GetTick() - gap;
    object.SetTick(static_cast<Tick>(std::clamp<std::int64_t>(target, 0, kMaxTick)));
  });
}

void RegionEdits::InsertRegion(ISong& song, Tick start, const BarBeatTick& length,
                               const std::shared_ptr<Stave>& stave) {
  if (length.IsZero()) return;
  song.StartNewOperation(ResourceStrings::GetString(kInsertRegionName), kUndoableOperation);
  const Tick from = StartTick(start);
  MovePlaced(song, stave, from, EndTick(song, from, length) > from,
             [&length](MusicObjectImpl& object) { object.Shift(length); });
}

}  // namespace qv
