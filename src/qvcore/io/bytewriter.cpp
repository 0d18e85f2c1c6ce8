/*
 * Lays out file records in two ways: appended at the end of a growing buffer, or set at offsets in
 * a block whose size is fixed at construction. The two meet in PutText, which builds the padded
 * field as a small block and appends it. Writes at offsets are checked and throw std::out_of_range
 * past the block's end; they do not enlarge it.
 */
#include "qvcore/io/bytewriter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "qvcore/foundation/heappolicy.h"
#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/stringutils.h"

namespace qv::io {

std::string FieldText(std::string_view text, std::size_t maxBytes) {
  std::string bytes = Utf8ToNarrow(text);
  if (bytes.size() <= maxBytes) return bytes;
  // Narrowed text has one byte per character and may be cut anywhere; only bytes that form valid
  // UTF-8 need the careful cut.
  if (IsValidUtf8(bytes)) return std::string(StringUtils::Utf8Prefix(bytes, maxBytes));
  bytes.resize(maxBytes);
  return bytes;
}

void ByteWriter::Put16(std::uint16_t value) {
  // Low byte first: 0x1234 is stored as 34 12.
  bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::Put32(std::uint32_t value) {
  Put16(static_cast<std::uint16_t>(value & 0xFFFF));
  Put16(static_cast<std::uint16_t>(value >> 16));
}

void ByteWriter::Reserve(std::size_t bytes) {
  if (bytes <= bytes_.capacity()) return;
  bytes_.reserve(bytes);
  // Comes after the reserve, which may move the buffer; only the unused tail is advised.
  AdviseHugePages(bytes_.data() + bytes_.size(), bytes_.capacity() - bytes_.size());
}

void ByteWriter::PutBytes(const std::vector<std::uint8_t>& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::PutText(std::string_view text, std::size_t size) {
  RecordBuffer field(size);
  field.SetText(0, text, size);
  PutBytes(field.Bytes());
}

void RecordBuffer::Set16(std::size_t offset, std::uint16_t value) {
  bytes_.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
  bytes_.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void RecordBuffer::Set32(std::size_t offset, std::uint32_t value) {
  Set16(offset, static_cast<std::uint16_t>(value & 0xFFFF));
  Set16(offset + 2, static_cast<std::uint16_t>(value >> 16));
}

void RecordBuffer::SetBytes(std::size_t offset, std::span<const std::uint8_t> bytes) {
  std::ranges::copy(bytes, Window(offset, bytes.size()).begin());
}

void RecordBuffer::SetBytes(std::size_t offset, std::string_view bytes) {
  std::ranges::copy(bytes, Window(offset, bytes.size()).begin());
}

std::span<std::uint8_t> RecordBuffer::Window(std::size_t offset, std::size_t size) {
  // Compares by subtraction because offset + size could wrap around; the first test keeps the
  // subtraction from going below zero.
  if (offset > bytes_.size() || size > bytes_.size() - offset) {
    throw std::out_of_range("record window past the record's end");
  }
  return std::span(bytes_).subspan(offset, size);
}

RecordBuffer LengthRecord(std::uint16_t code, std::size_t size) {
  RecordBuffer record(size);
  record.Set16(0, code);
  // A record of 90 bytes stores 88. The size must be at least 4, or setting these two words
  // throws.
  record.Set16(2, static_cast<std::uint16_t>(size - 2));
  return record;
}

void RecordBuffer::SetText(std::size_t offset, std::string_view text, std::size_t size) {
  if (size == 0) return;
  // The field's last byte is left untouched, so in a fresh record it stays zero and ends the text.
  SetBytes(offset, FieldText(text, size - 1));
}

}  // namespace qv::io
