#pragma once
// Builds little-endian records field by field into a growing byte buffer; fixed-size records
// are zero-filled blocks whose fields are put at their offsets.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qv::io {

class ByteWriter {
 public:
  // Room for about as many bytes as will be put, so the buffer is not moved as it grows; a large
  // buffer is backed with huge pages where the system can.
  void Reserve(std::size_t bytes);
  void Put8(std::uint8_t value) { bytes_.push_back(value); }
  void Put16(std::uint16_t value);
  void Put32(std::uint32_t value);
  void PutBytes(const std::vector<std::uint8_t>& bytes);
  // A text in a zero-padded field of `size` bytes, holding at most `size - 1` of them; a
  // UTF-8 text is never cut inside a character.
  void PutText(std::string_view text, std::size_t size);

  [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  [[nodiscard]] std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A zero-filled record of fixed size with fields set at offsets.
class RecordBuffer {
 public:
  explicit RecordBuffer(std::size_t size) : bytes_(size, 0) {}
  void Set8(std::size_t offset, std::uint8_t value) { bytes_.at(offset) = value; }
  void Set16(std::size_t offset, std::uint16_t value);
  void Set32(std::size_t offset, std::uint32_t value);
  void SetText(std::size_t offset, std::string_view text, std::size_t size);
  // Bytes copied as they are, already in their file form.
  void SetBytes(std::size_t offset, std::span<const std::uint8_t> bytes);
  void SetBytes(std::size_t offset, std::string_view bytes);
  // The `size` bytes from `offset`, for a writer that fills a field in place.
  [[nodiscard]] std::span<std::uint8_t> Window(std::size_t offset, std::size_t size);
  [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A record of `size` bytes that opens with its type word and its length word (the size less
// the type word, kept to 16 bits).
[[nodiscard]] RecordBuffer LengthRecord(std::uint16_t code, std::size_t size);

// The bytes a file field holds for a text: Windows-1252 when every character has a byte there,
// else UTF-8, cut to at most `maxBytes` without splitting a UTF-8 character.
[[nodiscard]] std::string FieldText(std::string_view text, std::size_t maxBytes);

}  // namespace qv::io
