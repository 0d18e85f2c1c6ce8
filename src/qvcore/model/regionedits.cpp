/*
 * Takes a stretch of time out of the song or opens a gap in it, for the stave passed on to the
 * collecting calls. Both edits start an undoable operation, collect the objects concerned from
 * three of the song's lists by tick, and shift the later ones by the length. A delete first clears
 * the objects inside the region and then shifts back; an insert only shifts forward.
 */
#include "qvcore/model/regionedits.h"

#include <array>
#include <functional>

#include "qvcore/context/iqvcontext.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/objectlistutils.h"
#include "qvcore/model/timesigutils.h"

namespace qv {

namespace {

constexpr int kInsertRegionName = 390;
constexpr int kDeleteRegionName = 391;
constexpr int kOneBased = 1;
// The meter assumed before the configuration is read.
constexpr int kCommonTimeBeats = 4;

using Collector = std::function<void(const OrderedObjectList&, SelectedObjects&)>;

// The region edits take objects from these lists only, in this order.
std::array<const OrderedObjectList*, 3> RegionLists(const ISong& song) {
  return {&song.GetNoteList(), &song.GetKeySigList(), &song.GetGlobalsList()};
}

// Gathers from all the lists before returning, so no list is still being walked when the caller
// moves or clears its objects.
SelectedObjects Collect(const ISong& song, const Collector& collect) {
  SelectedObjects objects;
  for (const OrderedObjectList* list : RegionLists(song)) collect(*list, objects);
  return objects;
}

BarBeatTick Negated(const BarBeatTick& length) {
  return {-length.bar, -length.beat, -length.tick, length.relative, length.oneBased};
}

void ShiftPlaced(const SelectedObjects& objects, const BarBeatTick& by) {
  for (const auto& object : objects) {
    auto musicObject = std::dynamic_pointer_cast<MusicObjectImpl>(object);
    // A negative tick means the object has no place in the song, so there is nothing to shift.
    if (musicObject && musicObject->GetTick() >= 0) musicObject->Shift(by);
  }
}

// An unset position (-1) starts the region at the beginning of the song.
Tick StartTick(Tick start) { return start < 0 ? 0 : start; }

// The length is added in bars and beats, not ticks, because a bar's ticks depend on the meter:
// with a crotchet of 480, a bar takes 1920 ticks in 4/4 but 1440 in 3/4.
Tick EndTick(const ISong& song, Tick start, const BarBeatTick& length) {
  const ControlFlags* flags = song.GetContext()->GetControlFlags();
  const int numerator = flags ? flags->defaultNumerator : kCommonTimeBeats;
  const int denominator = flags ? flags->defaultDenominator : kCommonTimeBeats;
  const Tick crotchet = song.GetCrotchetDuration();
  const auto& globals = song.GetGlobalsList();
  const BarBeatTick from = bl::TimeSigUtils::BarBeatTickForTick(globals, start, crotchet,
                                                                numerator, denominator, kOneBased);
  return bl::TimeSigUtils::TickForBarBeatTick(globals, from + length, crotchet, numerator,
                                              denominator);
}

}  // namespace

void RegionEdits::DeleteRegion(ISong& song, Tick start, const BarBeatTick& length,
                               const std::shared_ptr<Stave>& stave) {
  // Returns before an operation is started, so a zero length leaves no empty undo step.
  if (length.IsZero()) return;
  song.StartNewOperation(ResourceStrings::GetString(kDeleteRegionName), kUndoableOperation);
  const Tick from = StartTick(start);
  // Worked out before anything is cleared: the globals list supplies the meters for this sum and
  // is itself among the lists the region is cleared from.
  const Tick to = EndTick(song, from, length);
  IQVContext* context = song.GetContext();
  // A select list made for this call carries the region's objects to ClearObjects.
  auto region = MakeSelectList(true, context, context->GetNotifier(), context->GetUndoManager());
  SelectedObjects inRegion = Collect(song, [&](const auto& list, SelectedObjects& out) {
    bl::ObjectListUtils::CollectInTickRange(list, stave, from, to, out);
  });
  region->Swap(inRegion);
  region->ClearObjects();
  region->Reset();
  // Collected only after the clearing, from the end tick computed earlier; the objects found still
  // stand at their old ticks and move back by the length.
  ShiftPlaced(Collect(song,
                      [&](const auto& list, SelectedObjects& out) {
                        bl::ObjectListUtils::CollectFromTick(list, stave, to, out);
                      }),
              Negated(length));
}

void RegionEdits::InsertRegion(ISong& song, Tick start, const BarBeatTick& length,
                               const std::shared_ptr<Stave>& stave) {
  if (length.IsZero()) return;
  song.StartNewOperation(ResourceStrings::GetString(kInsertRegionName), kUndoableOperation);
  const Tick from = StartTick(start);
  // Nothing is cleared here, so the start tick alone decides what moves and no end tick is needed.
  ShiftPlaced(Collect(song,
                      [&](const auto& list, SelectedObjects& out) {
                        bl::ObjectListUtils::CollectFromTick(list, stave, from, out);
                      }),
              length);
}

}  // namespace qv
