#pragma once
// The events of one start of the player, in sending order, with the cursor of the next event
// to send. Written on the window thread when the player starts (a play's later events are
// appended in parts while it plays); the tick handler reads it and moves the cursor. Both
// only under the player's tick lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace qv {

namespace midi {
class IMidiOutput;
}  // namespace midi

// A system-exclusive message, 0xF0 first.
using MidiSysExType = std::vector<std::uint8_t>;

struct PlayEvent {
  static constexpr std::uint8_t kNoteOffKind = 0x80;
  static constexpr std::uint8_t kNoteOnKind = 0x90;

  // A short message packed for IMidiOutput::SendShort: status (with the channel) in the low
  // byte, then data 1, data 2 and a fourth byte. Not used for system exclusive.
  std::uint32_t message = 0;
  // Null for a short message.
  std::shared_ptr<const MidiSysExType> payload;
  // Milliseconds after the start of the pass.
  std::int32_t timeMs = 0;
  // The output the event goes to; held open by the player. May be null (nothing is sent).
  midi::IMidiOutput* device = nullptr;

  [[nodiscard]] bool IsNoteOff() const { return !payload && (message & 0xF0U) == kNoteOffKind; }
  // A note-on of velocity 0 ends a note: it is no note-on here.
  [[nodiscard]] bool IsNoteOn() const {
    return !payload && (message & 0xF0U) == kNoteOnKind && (message & 0x7F0000U) != 0;
  }
};

struct PlayBlock {
  std::vector<PlayEvent> events;
  std::size_t cursor = 0;  // index of the next event to send
  // False while the player still writes later events; the end of the events is then not the
  // end of the pass.
  bool complete = true;

  [[nodiscard]] bool AtEnd() const { return cursor >= events.size(); }
};

}  // namespace qv
