#pragma once
// A notifier for tests: delivers every kind of notification synchronously to its subscribers,
// like the real hub, and records the object and topic notifications in the order they came.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "qvcleancore/inotifier.h"

namespace qv::test {

class RecordingNotifier final : public INotifier {
 public:
  struct ObjectEvent {
    ActionType action;
    const IPersistable* object;
    bool operator==(const ObjectEvent&) const = default;
  };

  std::vector<ObjectEvent> objectEvents;
  std::vector<std::pair<std::string, std::string>> topics;

  // The recorded object actions alone, in order.
  [[nodiscard]] std::vector<ActionType> Actions() const;
  void ClearRecords();

  Connection Subscribe(EventType kind, EventFunction function) override;
  Connection Subscribe(ActionType kind, ActionFunction function) override;
  Connection Subscribe(PropertyType kind, PropertyFunction function) override;
  Connection Subscribe(ObjectType objectType, ActionType action,
                       ObjectTickFunction function) override;
  Connection Subscribe(ObjectType objectType, ActionType action,
                       ObjectNameFunction function) override;
  Connection Subscribe(const std::string& topicKey, bool deliverLast,
                       TopicFunction function) override;
  Connection Subscribe(ProgressType kind, ProgressFunction function) override;
  Connection Subscribe(PlayerStatusFunction function) override;
  Connection Subscribe(ObjectFunction function) override;
  Connection Subscribe(int id, bool deliverLast, CursorFunction function) override;
  Connection Subscribe(int id, CursorFunction function) override;
  Connection Subscribe(int id, bool deliverLast, PointFunction function) override;
  Connection Subscribe(int id, PointFunction function) override;
  Connection Subscribe(int id, IdFunction function) override;

  void Notify(EventType event, int first, int second) override;
  void Notify(ActionType action) override;
  void Notify(PropertyType property) override;
  void Notify(ObjectType objectType, ActionType action, Tick tick) override;
  void Notify(ObjectType objectType, ActionType action, const std::string& name) override;
  void Notify(const std::string& topic, const std::string& value) override;
  void Notify(ProgressType progress) override;
  void Notify(PlayerStatus status) override;
  void Notify(ActionType action, const IPersistable* object) override;
  void Notify(int id, const CursorLocation& location) override;
  void Notify(int id, const geom::Point<int>& point) override;
  void Notify(int id) override;

 private:
  template <typename Signature>
  using Signal = boost::signals2::signal<Signature>;
  using Pair = std::pair<ObjectType, ActionType>;

  Signal<void(EventType, int, int)> events_;
  Signal<void(ActionType)> actions_;
  Signal<void(PropertyType)> properties_;
  std::map<Pair, Signal<void(ObjectType, ActionType, Tick)>> objectTicks_;
  std::map<Pair, Signal<void(ObjectType, ActionType, const std::string&)>> objectNames_;
  std::map<std::string, Signal<void(std::string)>> topicSignals_;
  Signal<void(ProgressType)> progress_;
  Signal<void(PlayerStatus)> playerStatus_;
  Signal<void(ActionType, const IPersistable*)> objects_;
  std::map<int, Signal<void(const CursorLocation&)>> cursors_;
  std::map<int, Signal<void(const geom::Point<int>&)>> points_;
  std::map<int, Signal<void()>> ids_;
};

}  // namespace qv::test
