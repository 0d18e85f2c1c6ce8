#pragma once
// The one way the event sinks report to the notifier.

#include "notifier/inotifier.h"

namespace qv {

// Notifies the event with its two values; nothing when the notifier is null.
inline void RaiseSinkEvent(INotifier* notifier, EventType event, int first = 0, int second = 0) {
  if (notifier != nullptr) {
    notifier->Notify(event, first, second);
  }
}

}  // namespace qv
