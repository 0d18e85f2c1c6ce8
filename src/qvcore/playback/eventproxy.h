#pragma once
// One MIDI message made from a song object or a metronome click: its due time and its bytes,
// status (with the channel) first.

#include <cstdint>
#include <vector>

namespace qv {

struct EventProxy {
  // Milliseconds after the start of the pass, never below 0.
  std::int32_t timeMs = 0;
  // Nonzero when the source object has no track (a metronome click): the message goes to the
  // metronome output.
  std::uint32_t toMetronome = 0;
  // Program, controller, channel pressure, note and aftertouch: four bytes (status, data 1,
  // data 2 or 0, then 0). Pitch wheel: status and the event's data bytes. System exclusive:
  // 0xF0 and the object's bytes.
  std::vector<std::uint8_t> bytes;
  // The note-on and note-off of a note that ends at the instant it starts: at that instant they
  // go as a pair after every other message and before the other note-ons, so the note-off
  // follows its own note-on and ends no other note of that key.
  bool instantNote = false;

  bool operator==(const EventProxy&) const = default;
};

}  // namespace qv
