/*
 * Connects subscribers to boost signals and fires those signals when something is notified. Kinds
 * without a key have one signal that can be fired at any time; keyed kinds get theirs from the
 * first subscription, and a notification for an object pair or id that has none is logged and
 * dropped. Points, cursor locations and topic values are stored after their delivery, and a later
 * subscription with deliverLast is handed the stored value before Subscribe returns.
 */
#include "notifier/notifier.h"

#include "common/log.h"

namespace qv {
namespace {

template <typename Map, typename Key, typename Function>
boost::signals2::connection ConnectKeyed(Map& signals, const Key& key, Function function) {
  // The index operator makes the signal in place when the key is new. Since the entry outlives its
  // connections, a later Notify for a key whose subscribers have all disconnected fires an empty
  // signal and logs nothing.
  return signals[key].connect(std::move(function));
}

template <typename Value, typename Function>
void DeliverLast(const std::map<int, Value>& lastValues, int id, const Function& function) {
  if (auto found = lastValues.find(id); found != lastValues.end()) function(found->second);
}

}  // namespace

Notifier::Connection Notifier::Subscribe(EventType, EventFunction function) {
  return eventSignal_.connect(std::move(function));
}

Notifier::Connection Notifier::Subscribe(ActionType, ActionFunction function) {
  return actionSignal_.connect(std::move(function));
}

Notifier::Connection Notifier::Subscribe(PropertyType, PropertyFunction function) {
  return propertySignal_.connect(std::move(function));
}

Notifier::Connection Notifier::Subscribe(ObjectType objectType, ActionType action,
                                         ObjectTickFunction function) {
  return ConnectKeyed(objectTickSignals_, ObjectKey{objectType, action}, std::move(function));
}

Notifier::Connection Notifier::Subscribe(ObjectType objectType, ActionType action,
                                         ObjectNameFunction function) {
  return ConnectKeyed(objectNameSignals_, ObjectKey{objectType, action}, std::move(function));
}

Notifier::Connection Notifier::Subscribe(const std::string& topicKey, bool deliverLast,
                                         TopicFunction function) {
  auto connection =
      topicSignals_.try_emplace(topicKey, topicKey).first->second.signal.connect(function);
  if (deliverLast) {
    // The lookup goes by the subscribed key, not by topic name. If only the key "A.*" existed when
    // topic "Ab" was notified, the value is kept under "A.*", and a first subscription to the key
    // "Ab" gets nothing at once.
    if (auto found = lastTopicValues_.find(topicKey); found != lastTopicValues_.end()) {
      function(found->second);
    }
  }
  return connection;
}

Notifier::Connection Notifier::Subscribe(ProgressType, ProgressFunction function) {
  return progressSignal_.connect(std::move(function));
}

Notifier::Connection Notifier::Subscribe(PlayerStatusFunction function) {
  return playerStatusSignal_.connect(std::move(function));
}

Notifier::Connection Notifier::Subscribe(ObjectFunction function) {
  return objectSignal_.connect(std::move(function));
}

Notifier::Connection Notifier::Subscribe(int id, bool deliverLast, CursorFunction function) {
  auto connection = cursorSignals_[id].connect(function);
  // This call runs before the caller holds the returned connection, so the function must not rely
  // on that connection being stored yet.
  if (deliverLast) DeliverLast(lastCursorLocations_, id, function);
  return connection;
}

Notifier::Connection Notifier::Subscribe(int id, CursorFunction function) {
  return Subscribe(id, false, std::move(function));
}

Notifier::Connection Notifier::Subscribe(int id, bool deliverLast, PointFunction function) {
  auto connection = pointSignals_[id].connect(function);
  if (deliverLast) DeliverLast(lastPoints_, id, function);
  return connection;
}

Notifier::Connection Notifier::Subscribe(int id, PointFunction function) {
  return Subscribe(id, false, std::move(function));
}

Notifier::Connection Notifier::Subscribe(int id, IdFunction function) {
  return ConnectKeyed(idSignals_, id, std::move(function));
}

void Notifier::Notify(EventType event, int first, int second) {
  eventSignal_(event, first, second);
}

void Notifier::Notify(ActionType action) { actionSignal_(action); }

void Notifier::Notify(PropertyType property) { propertySignal_(property); }

void Notifier::Notify(ObjectType objectType, ActionType action, Tick tick) {
  // Searching with find keeps a notification from creating an entry, which would silence the log
  // for that pair from then on.
  auto found = objectTickSignals_.find(ObjectKey{objectType, action});
  if (found == objectTickSignals_.end()) {
    QV_LOG_ERROR("could  not find notifier");
    return;
  }
  found->second(objectType, action, tick);
}

void Notifier::Notify(ObjectType objectType, ActionType action, const std::string& name) {
  auto found = objectNameSignals_.find(ObjectKey{objectType, action});
  if (found == objectNameSignals_.end()) {
    QV_LOG_ERROR("could not find notifier");
    return;
  }
  found->second(objectType, action, name);
}

void Notifier::Notify(const std::string& topic, const std::string& value) {
  // A subscriber may subscribe from inside the delivery; map iterators stay valid, and a key
  // inserted after the current one is visited by this same walk.
  for (auto& [key, entry] : topicSignals_) {
    // The whole name must match: the key "Ab" does not fire for the topic "Abc", while "Ab.*"
    // fires for both. A topic that matches no key is passed over without a log entry.
    if (!std::regex_match(topic, entry.pattern)) continue;
    entry.signal(value);
    // Written after the delivery, so a function that subscribes to this key with deliverLast from
    // inside the delivery is handed the previous value, if there is one.
    lastTopicValues_[key] = value;
  }
}

void Notifier::Notify(ProgressType progress) { progressSignal_(progress); }

void Notifier::Notify(PlayerStatus status) { playerStatusSignal_(status); }

void Notifier::Notify(ActionType action, const IPersistable* object) {
  objectSignal_(action, object);
}

void Notifier::Notify(int id, const CursorLocation& location) {
  auto found = cursorSignals_.find(id);
  if (found == cursorSignals_.end()) {
    QV_LOG_ERROR("could  not find notifier");
    return;
  }
  found->second(location);
  // Reached only when the id has a signal: a location notified before the first subscription is
  // not remembered. insert_or_assign also spares CursorLocation the default constructor that the
  // index operator would require.
  lastCursorLocations_.insert_or_assign(id, location);
}

void Notifier::Notify(int id, const geom::Point<int>& point) {
  auto found = pointSignals_.find(id);
  if (found == pointSignals_.end()) {
    QV_LOG_ERROR("could  not find notifier");
    return;
  }
  found->second(point);
  lastPoints_.insert_or_assign(id, point);
}

void Notifier::Notify(int id) {
  // Plain ids are looked up apart from points and cursor locations: after only a point
  // subscription to id 7, Notify(7) finds nothing and logs.
  auto found = idSignals_.find(id);
  if (found == idSignals_.end()) {
    QV_LOG_ERROR("could  not find notifier");
    return;
  }
  found->second();
}

}  // namespace qv
