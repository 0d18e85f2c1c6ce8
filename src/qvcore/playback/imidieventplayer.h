#pragma once
// The event sink: where the player sends every MIDI message and every report of one playback.
// The player calls it on the window thread (stopping, pausing) and on the play timer's thread
// (due messages, reports); a sink's reports run the notifier's subscribers on that thread.

#include <cstdint>
#include <span>
#include <string>

namespace qv {

namespace midi {
class IMidiOutput;
}  // namespace midi

class IMidiEventPlayer {
 public:
  virtual ~IMidiEventPlayer() = default;

  // Recording: the count-in has ended.
  virtual void CountInOver() = 0;
  // The pass has ended; the two codes say how.
  virtual void Finished(std::int32_t first, std::int32_t second) = 0;
  // A packed short message due at timeMs (milliseconds from the start of the pass) for device
  // (may be null); text annotates it in logs ("stopping buf 1" for the note-offs of a pause).
  virtual void ShortMessage(std::int32_t timeMs, midi::IMidiOutput* device, std::uint32_t message,
                            const std::string& text) = 0;
  // A complete system-exclusive message, F0 first and F7 last.
  virtual void LongMessage(std::int32_t timeMs, midi::IMidiOutput* device,
                           std::span<const std::uint8_t> message) = 0;
  virtual void Position(std::int32_t first, std::int32_t second) = 0;
  // A further report; the player never sends it.
  virtual void RaiseEvent4() = 0;
};

}  // namespace qv
