#pragma once
// What the song and its users ask of the song's four range markers (play from, play to,
// record from, record to) and the current play position. A marker that is not shown reports
// tick -1. Marking a marker added or removed acts along the chain play from -> play to ->
// record from -> record to. The markers are symbols: the song gets them from MakePlayMarkers.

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

class IPlayMarkers {
 public:
  virtual ~IPlayMarkers() = default;

  [[nodiscard]] virtual Tick GetCurrentTick() const = 0;
  // No notification.
  virtual void SetCurrentTick(Tick tick) = 0;

  [[nodiscard]] virtual Tick GetPlayFromTick() const = 0;
  [[nodiscard]] virtual Tick GetPlayToTick() const = 0;
  [[nodiscard]] virtual Tick GetRecordFromTick() const = 0;
  [[nodiscard]] virtual Tick GetRecordToTick() const = 0;
  // Shows the marker and moves it there (with undo) unless it is shown there already.
  virtual void SetPlayFromTick(Tick tick) = 0;
  virtual void SetPlayToTick(Tick tick) = 0;
  virtual void SetRecordFromTick(Tick tick) = 0;
  virtual void SetRecordToTick(Tick tick) = 0;

  // The same by marker kind (a playmarkerkind code); another code reads -1 and moves nothing.
  [[nodiscard]] virtual Tick GetMarkerTick(std::int32_t charCode) const = 0;
  virtual void SetMarkerTick(std::int32_t charCode, Tick tick) = 0;

  // The marker with the id, shown or not; null when no marker has it.
  [[nodiscard]] virtual std::shared_ptr<IPersistable> FindObjectById(std::uint64_t id) const = 0;
  // Whether the object is a marker whose kind is shown; false for any other object.
  [[nodiscard]] virtual bool Shows(const IPersistable& object) const = 0;
  // The marker's kind and those after it in the chain are shown (added) or hidden (removed);
  // nothing for an object that is no marker.
  virtual void MarkAdded(const IPersistable& marker) = 0;
  virtual void MarkRemoved(const IPersistable& marker) = 0;
  // The display objects of the shown, placed markers in chain order.
  [[nodiscard]] virtual std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) const = 0;
};

// The song's markers, hidden at tick -1, each with a new id.
[[nodiscard]] std::unique_ptr<IPlayMarkers> MakePlayMarkers(IQVContext* context,
                                                            const std::shared_ptr<ISong>& song,
                                                            INotifier* notifier,
                                                            IUndoManager* undoManager);

}  // namespace qv
