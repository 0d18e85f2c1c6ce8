#include "platform/midi/shortmessage.h"

namespace qv::midi {
namespace {

constexpr std::uint8_t kDataMask = 0x7F;

// Bytes of a channel message, by the status's high nibble 0x8..0xE.
constexpr std::array<std::size_t, 7> kChannelMessageSizes{3, 3, 3, 3, 2, 2, 3};

// Bytes of a system message, by the status's low nibble; 0 where no short message exists
// (system exclusive F0, its end F7, and the undefined F4 and F5).
constexpr std::array<std::size_t, 16> kSystemMessageSizes{0, 2, 3, 2, 0, 0, 1, 0,
                                                          1, 1, 1, 1, 1, 1, 1, 1};

std::size_t MessageSize(std::uint8_t status) {
  if (status < 0x80) {
    return 0;
  }
  if (status < 0xF0) {
    return kChannelMessageSizes[(status >> 4) - 0x8];
  }
  return kSystemMessageSizes[status & 0x0F];
}

}  // namespace

std::optional<ShortMessage> ShortMessage::Unpack(std::uint32_t packed) {
  const auto status = static_cast<std::uint8_t>(packed & 0xFF);
  const std::size_t size = MessageSize(status);
  if (size == 0) {
    return std::nullopt;
  }
  ShortMessage message;
  message.size = size;
  message.bytes[0] = status;
  for (std::size_t i = 1; i < size; ++i) {
    message.bytes[i] = static_cast<std::uint8_t>((packed >> (8 * i)) & kDataMask);
  }
  return message;
}

std::uint32_t ShortMessage::Pack(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  return status | static_cast<std::uint32_t>(data1 & kDataMask) << 8 |
         static_cast<std::uint32_t>(data2 & kDataMask) << 16;
}

}  // namespace qv::midi
