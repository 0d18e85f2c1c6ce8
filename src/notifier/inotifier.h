#pragma once
// The notification hub every model object, window and tool talks through: one signal per kind
// of notification, some kinds keyed by an id, a pair of codes or a topic pattern. Delivery is
// synchronous on the notifying thread.

#include <boost/signals2/connection.hpp>
#include <functional>
#include <string>

#include "notifier/notifiertypes.h"
#include "qvcore/foundation/cursorlocation.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/types.h"

namespace qv {

class IPersistable;

class INotifier {
 public:
  using Connection = boost::signals2::connection;

  using EventFunction = std::function<void(EventType, int, int)>;
  using ActionFunction = std::function<void(ActionType)>;
  using PropertyFunction = std::function<void(PropertyType)>;
  using ObjectTickFunction = std::function<void(ObjectType, ActionType, Tick)>;
  using ObjectNameFunction = std::function<void(ObjectType, ActionType, const std::string&)>;
  using TopicFunction = std::function<void(std::string)>;
  using ProgressFunction = std::function<void(ProgressType)>;
  using PlayerStatusFunction = std::function<void(PlayerStatus)>;
  using ObjectFunction = std::function<void(ActionType, const IPersistable*)>;
  using CursorFunction = std::function<void(const CursorLocation&)>;
  using PointFunction = std::function<void(const geom::Point<int>&)>;
  using IdFunction = std::function<void()>;

  virtual ~INotifier() = default;

  // The kind given to the event, action, property and progress subscriptions is not used for
  // dispatch: every subscriber receives every notification of the signal and tests the kind.
  // Functions must not be empty. A connection is ended only by disconnecting it.
  virtual Connection Subscribe(EventType kind, EventFunction function) = 0;
  virtual Connection Subscribe(ActionType kind, ActionFunction function) = 0;
  virtual Connection Subscribe(PropertyType kind, PropertyFunction function) = 0;
  virtual Connection Subscribe(ObjectType objectType, ActionType action,
                               ObjectTickFunction function) = 0;
  virtual Connection Subscribe(ObjectType objectType, ActionType action,
                               ObjectNameFunction function) = 0;
  // The key is an ECMAScript pattern that a notified topic name must match whole. With
  // deliverLast the function is called at once with the last value delivered under this key.
  virtual Connection Subscribe(const std::string& topicKey, bool deliverLast,
                               TopicFunction function) = 0;
  virtual Connection Subscribe(ProgressType kind, ProgressFunction function) = 0;
  virtual Connection Subscribe(PlayerStatusFunction function) = 0;
  virtual Connection Subscribe(ObjectFunction function) = 0;
  // With deliverLast the function is called at once with the id's last notified value.
  virtual Connection Subscribe(int id, bool deliverLast, CursorFunction function) = 0;
  virtual Connection Subscribe(int id, CursorFunction function) = 0;
  virtual Connection Subscribe(int id, bool deliverLast, PointFunction function) = 0;
  virtual Connection Subscribe(int id, PointFunction function) = 0;
  virtual Connection Subscribe(int id, IdFunction function) = 0;

  virtual void Notify(EventType event, int first, int second) = 0;
  virtual void Notify(ActionType action) = 0;
  virtual void Notify(PropertyType property) = 0;
  virtual void Notify(ObjectType objectType, ActionType action, Tick tick) = 0;
  virtual void Notify(ObjectType objectType, ActionType action, const std::string& name) = 0;
  // Fires every topic key that the topic name matches, in ascending key order.
  virtual void Notify(const std::string& topic, const std::string& value) = 0;
  virtual void Notify(ProgressType progress) = 0;
  virtual void Notify(PlayerStatus status) = 0;
  virtual void Notify(ActionType action, const IPersistable* object) = 0;
  virtual void Notify(int id, const CursorLocation& location) = 0;
  virtual void Notify(int id, const geom::Point<int>& point) = 0;
  virtual void Notify(int id) = 0;
};

}  // namespace qv
