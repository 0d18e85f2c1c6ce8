#pragma once
// A MIDI short message as the player packs it into one 32-bit word: status (with the channel
// in its low nibble) in the low byte, then data 1, data 2 and an unused fourth byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace qv::midi {

struct ShortMessage {
  std::array<std::uint8_t, 3> bytes{};  // status, then up to two data bytes of 0..127
  std::size_t size = 0;                 // 1..3, as the status requires

  [[nodiscard]] std::uint8_t Status() const { return bytes[0]; }
  [[nodiscard]] std::span<const std::uint8_t> Bytes() const { return {bytes.data(), size}; }
  bool operator==(const ShortMessage&) const = default;

  // The bytes of a packed word, data bytes masked to 7 bits. Nothing for a word whose low byte
  // is no status, or is the start or end of a system-exclusive message (those go as long
  // messages).
  [[nodiscard]] static std::optional<ShortMessage> Unpack(std::uint32_t packed);
  // Status first (low byte), then data 1 and data 2, each data byte masked to 7 bits.
  [[nodiscard]] static std::uint32_t Pack(std::uint8_t status, std::uint8_t data1 = 0,
                                          std::uint8_t data2 = 0);
};

}  // namespace qv::midi
