/*
 * Keeps the song's four range markers in a fixed array beside a parallel array of shown flags, and
 * answers by slot, by marker kind or by object id. The public setters and getters funnel into
 * SetSlotTick and MarkerTick, so the flag and the marker's own tick are read and written together
 * there. MarkAdded and MarkRemoved change flags alone, leaving ticks as they were. A marker
 * therefore yields display objects when its flag is set and its tick is a real one.
 */
#include "qvcore/symbols/playmarkerset.h"

#include <algorithm>

#include "notifier/inotifier.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/symbols/playmarker.h"

namespace qv {

namespace {
// Marker kinds in chain order.
constexpr std::array<std::int32_t, 4> kChainKinds{
    playmarkerkind::kPlayFrom, playmarkerkind::kPlayTo, playmarkerkind::kRecordFrom,
    playmarkerkind::kRecordTo};
}  // namespace

// The array order must match both kChainKinds and the Slot enum, because SlotOfKind's index is
// cast straight to a Slot.
PlayMarkerSet::PlayMarkerSet(IQVContext* context, const std::shared_ptr<ISong>& song,
                             INotifier* notifier, IUndoManager* undoManager)
    : notifier(notifier) {
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    markers[slot] =
        std::make_shared<PlayMarker>(context, song, notifier, undoManager, kNoTick,
                                     kChainKinds[slot], static_cast<int>(ObjectType::PlayMarker));
  }
  // FindObjectById tells the markers apart by these ids alone.
  for (const auto& marker : markers) marker->SetId(NewObjectId());
}

Tick PlayMarkerSet::GetPlayFromTick() const { return MarkerTick(kPlayFrom); }
Tick PlayMarkerSet::GetPlayToTick() const { return MarkerTick(kPlayTo); }
Tick PlayMarkerSet::GetRecordFromTick() const { return MarkerTick(kRecordFrom); }
Tick PlayMarkerSet::GetRecordToTick() const { return MarkerTick(kRecordTo); }
void PlayMarkerSet::SetPlayFromTick(Tick tick) { SetSlotTick(kPlayFrom, tick); }
void PlayMarkerSet::SetPlayToTick(Tick tick) { SetSlotTick(kPlayTo, tick); }
void PlayMarkerSet::SetRecordFromTick(Tick tick) { SetSlotTick(kRecordFrom, tick); }
void PlayMarkerSet::SetRecordToTick(Tick tick) { SetSlotTick(kRecordTo, tick); }

// A hidden marker may still hold an old tick, so the flag is asked first and kNoTick stands in for
// that tick.
Tick PlayMarkerSet::MarkerTick(Slot slot) const {
  return shown[slot] ? markers[slot]->GetTick() : kNoTick;
}

void PlayMarkerSet::SetSlotTick(Slot slot, Tick tick) {
  const auto& marker = markers[slot];
  // The flag is part of the test: a hidden marker set to the tick it already holds must still
  // become shown and be announced.
  if (shown[slot] && marker->GetTick() == tick) return;
  shown[slot] = true;
  marker->SetTick(tick);
  // Sent last, so that a listener reading the set back finds the new flag and tick.
  notifier->Notify(ActionType::Changed, static_cast<const IPersistable*>(marker.get()));
}

Tick PlayMarkerSet::GetMarkerTick(std::int32_t charCode) const {
  const std::size_t slot = SlotOfKind(charCode);
  return slot < kSlotCount ? MarkerTick(static_cast<Slot>(slot)) : kNoTick;
}

void PlayMarkerSet::SetMarkerTick(std::int32_t charCode, Tick tick) {
  const std::size_t slot = SlotOfKind(charCode);
  if (slot < kSlotCount) SetSlotTick(static_cast<Slot>(slot), tick);
}

// A kind missing from the table gives the end index, 4, which equals kSlotCount and which callers
// test for. Kind 34 gives slot 2, kind 37 slot 1.
std::size_t PlayMarkerSet::SlotOfKind(std::int32_t charCode) {
  const auto found = std::ranges::find(kChainKinds, charCode);
  return static_cast<std::size_t>(found - kChainKinds.begin());
}

std::shared_ptr<IPersistable> PlayMarkerSet::FindObjectById(std::uint64_t id) const {
  const auto found =
      std::ranges::find_if(markers, [&](const auto& marker) { return marker->GetId() == id; });
  return found == markers.end() ? nullptr : *found;
}

// Judges by kind, not identity: a copy of a marker gets the same answer as the song's own marker
// of that kind.
bool PlayMarkerSet::Shows(const IPersistable& object) const {
  const auto* marker = dynamic_cast<const PlayMarker*>(&object);
  const std::size_t slot = marker ? SlotOfKind(marker->GetCharCode()) : kSlotCount;
  return slot < kSlotCount && shown[slot];
}

// Sets the flag of the marker's slot and of the slots after it in the chain. For the kPlayTo kind
// slots 1, 2 and 3 change and slot 0 keeps its flag; an unknown kind starts at kSlotCount, so
// nothing changes.
void PlayMarkerSet::SetShownFrom(const PlayMarker* marker, bool value) {
  if (!marker) return;
  for (std::size_t slot = SlotOfKind(marker->GetCharCode()); slot < kSlotCount; ++slot) {
    shown[slot] = value;
  }
}

void PlayMarkerSet::MarkAdded(const IPersistable& marker) {
  SetShownFrom(dynamic_cast<const PlayMarker*>(&marker), true);
}

void PlayMarkerSet::MarkRemoved(const IPersistable& marker) {
  SetShownFrom(dynamic_cast<const PlayMarker*>(&marker), false);
}

std::vector<std::shared_ptr<IDisplayable>> PlayMarkerSet::CreateDisplayObjects(
    graphics::OutputDeviceType device) const {
  std::vector<std::shared_ptr<IDisplayable>> objects;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    // Both tests are needed: setting a marker to kNoTick leaves its flag on.
    if (!shown[slot] || markers[slot]->GetTick() == kNoTick) continue;
    auto own = markers[slot]->CreateDisplayObjects(device);
    objects.insert(objects.end(), own.begin(), own.end());
  }
  return objects;
}

std::unique_ptr<IPlayMarkers> MakePlayMarkers(IQVContext* context,
                                              const std::shared_ptr<ISong>& song,
                                              INotifier* notifier, IUndoManager* undoManager) {
  return std::make_unique<PlayMarkerSet>(context, song, notifier, undoManager);
}

}  // namespace qv
