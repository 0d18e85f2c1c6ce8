#pragma once
// Codes carried by the notifier's unkeyed signals. The hub never interprets them; their
// meanings belong to the subsystems that send them.

#include <cstdint>

namespace qv {

// Transport events, sent with two ints.
enum class EventType : std::int32_t {
  PlayPosition = 1,
  CountInOver = 2,
  Finished = 3,
  SinkReport = 4,
  TransportStateChanged = 5,  // sent with (0, 0)
};

// Properties of the context whose change is announced.
enum class PropertyType : std::int32_t {
  LineGap = 0,
};

// Progress announcements of long edits.
enum class ProgressType : std::int32_t {
  ObjectDone = 1,  // one more object has been worked on
};

enum class PlayerStatus : std::int32_t {
  Playing = 0,
  Paused = 1,
  Stopped = 2,
};

}  // namespace qv
