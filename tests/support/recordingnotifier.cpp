#include "support/recordingnotifier.h"

#include <regex>

namespace qv::test {

std::vector<ActionType> RecordingNotifier::Actions() const {
  std::vector<ActionType> actions;
  for (const auto& event : objectEvents) {
    actions.push_back(event.action);
  }
  return actions;
}

void RecordingNotifier::ClearRecords() {
  objectEvents.clear();
  topics.clear();
}

INotifier::Connection RecordingNotifier::Subscribe(EventType, EventFunction function) {
  return events_.connect(std::move(function));
}
INotifier::Connection RecordingNotifier::Subscribe(ActionType, ActionFunction function) {
  return actions_.connect(std::move(function));
}
INotifier::Connection RecordingNotifier::Subscribe(PropertyType, PropertyFunction function) {
  return properties_.connect(std::move(function));
}
INotifier::Connection RecordingNotifier::Subscribe(ObjectType objectType, ActionType action,
                                                   ObjectTickFunction function) {
  return objectTicks_[{objectType, action}].connect(std::move(function));
}
INotifier::Connection RecordingNotifier::Subscribe(ObjectType objectType, ActionType action,
                                                   ObjectNameFunction function) {
  return objectNames_[{objectType, action}].connect(std::move(function));
}
// Last values are not remembered: deliverLast has no effect here.
INotifier::Connection RecordingNotifier::Subscribe(const std::string& topicKey, bool,
                                                   TopicFunction function) {
  return topicSignals_[topicKey].connect(std::move(function));
}
INotifier::Connection RecordingNotifier::Subscribe(ProgressType, ProgressFunction function) {
  return progress_.connect(std::move(function));
}
INotifier::Connection RecordingNotifier::Subscribe(PlayerStatusFunction function) {
  return playerStatus_.connect(std::move(function));
}
INotifier::Connection RecordingNotifier::Subscribe(ObjectFunction function) {
  return objects_.connect(std::move(function));
}
INotifier::Connection RecordingNotifier::Subscribe(int id, bool, CursorFunction function) {
  return cursors_[id].connect(std::move(function));
}
INotifier::Connection RecordingNotifier::Subscribe(int id, CursorFunction function) {
  return cursors_[id].connect(std::move(function));
}
INotifier::Connection RecordingNotifier::Subscribe(int id, bool, PointFunction function) {
  return points_[id].connect(std::move(function));
}
INotifier::Connection RecordingNotifier::Subscribe(int id, PointFunction function) {
  return points_[id].connect(std::move(function));
}
INotifier::Connection RecordingNotifier::Subscribe(int id, IdFunction function) {
  return ids_[id].connect(std::move(function));
}

void RecordingNotifier::Notify(EventType event, int first, int second) {
  events_(event, first, second);
}
void RecordingNotifier::Notify(ActionType action) { actions_(action); }
void RecordingNotifier::Notify(PropertyType property) { properties_(property); }
void RecordingNotifier::Notify(ObjectType objectType, ActionType action, Tick tick) {
  if (auto found = objectTicks_.find({objectType, action}); found != objectTicks_.end()) {
    found->second(objectType, action, tick);
  }
}
void RecordingNotifier::Notify(ObjectType objectType, ActionType action, const std::string& name) {
  if (auto found = objectNames_.find({objectType, action}); found != objectNames_.end()) {
    found->second(objectType, action, name);
  }
}
void RecordingNotifier::Notify(const std::string& topic, const std::string& value) {
  topics.emplace_back(topic, value);
  for (auto& [key, signal] : topicSignals_) {
    if (std::regex_match(topic, std::regex(key))) {
      signal(value);
    }
  }
}
void RecordingNotifier::Notify(ProgressType progress) { progress_(progress); }
void RecordingNotifier::Notify(PlayerStatus status) { playerStatus_(status); }
void RecordingNotifier::Notify(ActionType action, const IPersistable* object) {
  objectEvents.push_back({action, object});
  objects_(action, object);
}
void RecordingNotifier::Notify(int id, const CursorLocation& location) {
  if (auto found = cursors_.find(id); found != cursors_.end()) {
    found->second(location);
  }
}
void RecordingNotifier::Notify(int id, const geom::Point<int>& point) {
  if (auto found = points_.find(id); found != points_.end()) {
    found->second(point);
  }
}
void RecordingNotifier::Notify(int id) {
  if (auto found = ids_.find(id); found != ids_.end()) {
    found->second();
  }
}

}  // namespace qv::test
