#pragma once
// The song's four play markers as symbols: one PlayMarker of each kind, which of them are
// shown, and the current play position.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "qvcore/model/iplaymarkers.h"

namespace qv {

class PlayMarker;

class PlayMarkerSet final : public IPlayMarkers {
 public:
  // Makes the four markers hidden at tick -1 and gives each a new id.
  PlayMarkerSet(IQVContext* context, const std::shared_ptr<ISong>& song, INotifier* notifier,
                IUndoManager* undoManager);
  PlayMarkerSet(const PlayMarkerSet&) = delete;
  PlayMarkerSet& operator=(const PlayMarkerSet&) = delete;

  [[nodiscard]] Tick GetCurrentTick() const override { return currentTick; }
  void SetCurrentTick(Tick tick) override { currentTick = tick; }

  [[nodiscard]] Tick GetPlayFromTick() const override;
  [[nodiscard]] Tick GetPlayToTick() const override;
  [[nodiscard]] Tick GetRecordFromTick() const override;
  [[nodiscard]] Tick GetRecordToTick() const override;
  void SetPlayFromTick(Tick tick) override;
  void SetPlayToTick(Tick tick) override;
  void SetRecordFromTick(Tick tick) override;
  void SetRecordToTick(Tick tick) override;

  [[nodiscard]] Tick GetMarkerTick(std::int32_t charCode) const override;
  void SetMarkerTick(std::int32_t charCode, Tick tick) override;

  [[nodiscard]] std::shared_ptr<IPersistable> FindObjectById(std::uint64_t id) const override;
  [[nodiscard]] bool Shows(const IPersistable& object) const override;
  void MarkAdded(const IPersistable& marker) override;
  void MarkRemoved(const IPersistable& marker) override;
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) const override;

 private:
  // Chain order.
  enum Slot : std::size_t { kPlayFrom = 0, kPlayTo = 1, kRecordFrom = 2, kRecordTo = 3 };
  static constexpr std::size_t kSlotCount = 4;

  [[nodiscard]] Tick MarkerTick(Slot slot) const;
  void SetSlotTick(Slot slot, Tick tick);
  // The chain position of a marker kind; kSlotCount for any other kind.
  [[nodiscard]] static std::size_t SlotOfKind(std::int32_t charCode);
  void SetShownFrom(const PlayMarker* marker, bool shown);

  INotifier* notifier;
  Tick currentTick = 0;
  std::array<std::shared_ptr<PlayMarker>, kSlotCount> markers;
  std::array<bool, kSlotCount> shown{};
};

}  // namespace qv
