#pragma once
// The real notifier for tests, which also records the object and topic notifications in the
// order they came.

#include <string>
#include <utility>
#include <vector>

#include "notifier/notifier.h"

namespace qv::test {

class RecordingNotifier final : public Notifier {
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

  using Notifier::Notify;
  void Notify(const std::string& topic, const std::string& value) override;
  void Notify(ActionType action, const IPersistable* object) override;
};

}  // namespace qv::test
