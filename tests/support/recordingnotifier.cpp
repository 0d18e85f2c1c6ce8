/*
 * Stores object and topic notifications before passing them to the base notifier, so one raised
 * during that call is recorded after its cause.
 */
#include "support/recordingnotifier.h"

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

void RecordingNotifier::Notify(const std::string& topic, const std::string& value) {
  topics.emplace_back(topic, value);
  Notifier::Notify(topic, value);
}

void RecordingNotifier::Notify(ActionType action, const IPersistable* object) {
  // Keeps the bare pointer, so a record must not be dereferenced once its object is gone.
  objectEvents.push_back({action, object});
  Notifier::Notify(action, object);
}

}  // namespace qv::test
