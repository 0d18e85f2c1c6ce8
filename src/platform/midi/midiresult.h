#pragma once
// Result codes of the MIDI layer. The numbers are the documented multimedia error numbers, so
// logs and callers that compare numbers read them as before.

#include <cstdint>
#include <string>

namespace qv::midi {

enum class MidiResult : std::uint32_t {
  NoError = 0,
  BadDeviceId = 2,
  Allocated = 4,
  NoDriver = 6,
  NoMemory = 7,
  NotSupported = 8,
  InvalidParameter = 11,
  StillPlaying = 65,
};

// The user-facing text of a result; a number without a text gives "unknown MIDI error <n>".
[[nodiscard]] std::string MidiErrorText(MidiResult result);

}  // namespace qv::midi
