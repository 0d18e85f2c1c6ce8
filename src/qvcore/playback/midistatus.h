#pragma once
// The status bytes of MIDI channel messages (channel in the low four bits) and the controller
// numbers the player sends itself.

#include <cstdint>

namespace qv::midistatus {

inline constexpr std::uint8_t kNoteOff = 0x80;
inline constexpr std::uint8_t kNoteOn = 0x90;
inline constexpr std::uint8_t kKeyPressure = 0xA0;
inline constexpr std::uint8_t kControlChange = 0xB0;
inline constexpr std::uint8_t kProgramChange = 0xC0;
inline constexpr std::uint8_t kChannelPressure = 0xD0;
inline constexpr std::uint8_t kPitchWheel = 0xE0;
inline constexpr std::uint8_t kSysEx = 0xF0;

// Controller 7.
inline constexpr std::uint8_t kChannelVolume = 7;

}  // namespace qv::midistatus
