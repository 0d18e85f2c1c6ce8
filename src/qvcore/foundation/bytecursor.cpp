/*
 * Reads bytes in order through a position that moves only when a read succeeds. The wider reads go
 * through Take, which holds the bounds check, and then decode with the free functions. Spans
 * returned are views, so the underlying bytes must outlive them.
 */
#include "qvcore/foundation/bytecursor.h"

namespace qv::io {

std::optional<std::uint8_t> ByteCursor::ReadByte() {
  if (Remaining() < 1) return std::nullopt;
  return bytes_[position_++];
}

std::optional<std::uint16_t> ByteCursor::Read16() {
  const auto bytes = Take(2);
  if (!bytes) return std::nullopt;
  return Get16(*bytes, 0);
}

std::optional<std::uint32_t> ByteCursor::Read32() {
  const auto bytes = Take(4);
  if (!bytes) return std::nullopt;
  return Get32(*bytes, 0);
}

std::optional<std::span<const std::uint8_t>> ByteCursor::Take(std::size_t count) {
  // Comparing with what remains, not adding count to the position, keeps a huge count from
  // overflowing.
  if (Remaining() < count) return std::nullopt;
  const auto taken = bytes_.subspan(position_, count);
  position_ += count;
  return taken;
}

std::optional<std::span<const std::uint8_t>> ByteCursor::TakeCounted() {
  if (AtEnd()) return std::nullopt;
  const auto count = static_cast<std::int8_t>(bytes_[position_]);
  // The length is tested before the position moves. With 3 bytes left and a length of 3, only 2
  // follow, so nothing is taken; a length of 0 gives an empty span, not a failure.
  if (count < 0 || Remaining() - 1 < static_cast<std::size_t>(count)) return std::nullopt;
  ++position_;
  return Take(static_cast<std::size_t>(count));
}

namespace {

std::uint8_t ByteAt(std::span<const std::uint8_t> record, std::size_t offset) {
  return offset < record.size() ? record[offset] : std::uint8_t{0};
}

}  // namespace

std::uint16_t Get16(std::span<const std::uint8_t> record, std::size_t offset) {
  return static_cast<std::uint16_t>(ByteAt(record, offset) | (ByteAt(record, offset + 1) << 8));
}

std::int16_t GetSigned16(std::span<const std::uint8_t> record, std::size_t offset) {
  return static_cast<std::int16_t>(Get16(record, offset));
}

std::uint32_t Get32(std::span<const std::uint8_t> record, std::size_t offset) {
  // Low half first: 78 56 34 12 gives 0x5678 and 0x1234, so 0x12345678.
  return static_cast<std::uint32_t>(Get16(record, offset)) |
         (static_cast<std::uint32_t>(Get16(record, offset + 2)) << 16);
}

}  // namespace qv::io
