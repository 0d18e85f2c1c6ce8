#pragma once
// Result codes of the MIDI layer. The numbers are the documented multimedia error numbers, so
// logs and callers that compare numbers read them as before.

#include <cstdint>
#include <string>
#include <utility>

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

// A device that could not be opened or asked: the result, which callers act on, and the words
// of the library or system that refused, empty when it gave none.
struct MidiFailure {
  // A bare result is a failure without a cause.
  MidiFailure(MidiResult code, std::string why = {})  // NOLINT(google-explicit-constructor)
      : result(code), cause(std::move(why)) {}
  MidiResult result;
  std::string cause;
  bool operator==(const MidiFailure&) const = default;
  friend bool operator==(const MidiFailure& failure, MidiResult code) {
    return failure.result == code;
  }
};

// The user-facing text of a result; a number without a text gives "unknown MIDI error <n>".
[[nodiscard]] std::string MidiErrorText(MidiResult result);
// The result's text followed by the cause, when there is one.
[[nodiscard]] std::string MidiErrorText(const MidiFailure& failure);

}  // namespace qv::midi
