#pragma once
// A bounded little-endian reader over bytes held in memory. Every read says whether the bytes
// were there: a read past the end returns nothing and leaves the position where it was, so a
// caller can tell a clean end (nothing left) from a record cut short (some bytes left).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace qv::io {

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  [[nodiscard]] std::size_t Remaining() const { return bytes_.size() - position_; }
  [[nodiscard]] std::size_t Position() const { return position_; }
  [[nodiscard]] bool AtEnd() const { return Remaining() == 0; }

  [[nodiscard]] std::optional<std::uint8_t> ReadByte();
  [[nodiscard]] std::optional<std::uint16_t> Read16();
  [[nodiscard]] std::optional<std::uint32_t> Read32();
  // The next `count` bytes, or nothing when fewer remain.
  [[nodiscard]] std::optional<std::span<const std::uint8_t>> Take(std::size_t count);
  // The bytes after a signed length byte, or nothing (the position kept) when the byte is
  // missing, negative or counts more bytes than remain.
  [[nodiscard]] std::optional<std::span<const std::uint8_t>> TakeCounted();
  // Moves back to the start.
  void Rewind() { position_ = 0; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// Little-endian values inside a record already in memory; bytes past its end read as zero.
[[nodiscard]] std::uint16_t Get16(std::span<const std::uint8_t> record, std::size_t offset);
[[nodiscard]] std::int16_t GetSigned16(std::span<const std::uint8_t> record, std::size_t offset);
[[nodiscard]] std::uint32_t Get32(std::span<const std::uint8_t> record, std::size_t offset);

}  // namespace qv::io
