#pragma once
// The song's four range markers (play from, play to, record from, record to) and the current
// play position. A marker that is not shown reports tick -1. Marking a marker added or
// removed acts along the chain play from -> play to -> record from -> record to.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv {

class IDisplayable;
class IPersistable;
class INotifier;
class IQVContext;
class ISong;
class IUndoManager;
class PlayMarker;

class PlayMarkerSet {
 public:
  // Makes the four markers hidden at tick -1 and gives each a new id.
  PlayMarkerSet(IQVContext* context, const std::shared_ptr<ISong>& song, INotifier* notifier,
                IUndoManager* undoManager);
  PlayMarkerSet(const PlayMarkerSet&) = delete;
  PlayMarkerSet& operator=(const PlayMarkerSet&) = delete;

  [[nodiscard]] Tick GetCurrentTick() const { return currentTick; }
  // No notification.
  void SetCurrentTick(Tick tick) { currentTick = tick; }

  [[nodiscard]] Tick GetPlayFromTick() const;
  [[nodiscard]] Tick GetPlayToTick() const;
  [[nodiscard]] Tick GetRecordFromTick() const;
  [[nodiscard]] Tick GetRecordToTick() const;
  // Shows the marker and moves it there (with undo) unless it is shown there already.
  void SetPlayFromTick(Tick tick);
  void SetPlayToTick(Tick tick);
  void SetRecordFromTick(Tick tick);
  void SetRecordToTick(Tick tick);

  // The same by marker kind (a playmarkerkind code); another code reads -1 and moves nothing.
  [[nodiscard]] Tick GetMarkerTick(std::int32_t charCode) const;
  void SetMarkerTick(std::int32_t charCode, Tick tick);

  [[nodiscard]] std::shared_ptr<PlayMarker> FindById(std::uint64_t id) const;
  // The same marker seen as a persistable object.
  [[nodiscard]] std::shared_ptr<IPersistable> FindObjectById(std::uint64_t id) const;
  // Whether the object is a marker whose kind is shown; false for any other object.
  [[nodiscard]] bool Shows(const IPersistable& object) const;
  // The marker's kind and those after it in the chain are shown (added) or hidden (removed);
  // nothing for an object that is no marker.
  void MarkAdded(const IPersistable& marker);
  void MarkRemoved(const IPersistable& marker);
  // The display objects of the shown, placed markers in chain order.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) const;

 private:
  // Chain order.
  enum Slot : std::size_t { kPlayFrom = 0, kPlayTo = 1, kRecordFrom = 2, kRecordTo = 3 };
  static constexpr std::size_t kSlotCount = 4;

  [[nodiscard]] Tick MarkerTick(Slot slot) const;
  void SetSlotTick(Slot slot, Tick tick);
  // The chain position of a marker kind; kSlotCount for any other kind.
  [[nodiscard]] static std::size_t SlotOfKind(std::int32_t charCode);
  void SetShownFrom(const PlayMarker* marker, bool shown);

  IQVContext* context;
  INotifier* notifier;
  Tick currentTick = 0;
  std::array<std::shared_ptr<PlayMarker>, kSlotCount> markers;
  std::array<bool, kSlotCount> shown{};
};

}  // namespace qv
