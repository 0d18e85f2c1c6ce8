/*
 * Copies of a font handle point to one counted block, and the last handle to let go deletes it.
 * Reading a record gives this handle a new block, while its former sharers stay on the old one.
 * Writing lays the fields out in the word order that parsing expects: numbers, byte fields, then
 * the face name.
 */
#include "qvcore/foundation/sharedfont.h"

#include <array>

#include "qvcore/foundation/stringutils.h"

namespace qv {

namespace {

constexpr std::size_t kNumberWords = 5;
constexpr std::size_t kByteFieldWords = 8;

// The order is that of the record's words, so a change here must be matched in ParseOldFontRecord
// or written files read back wrongly.
std::array<std::int32_t, kNumberWords> Numbers(const LogFont& f) {
  return {f.height, f.width, f.escapement, f.orientation, f.weight};
}

std::array<std::uint8_t, kByteFieldWords> ByteFields(const LogFont& f) {
  return {f.italic,       f.underline,     f.strikeOut, f.charSet,
          f.outPrecision, f.clipPrecision, f.quality,   f.pitchAndFamily};
}

std::uint16_t WordAt(std::span<const std::uint8_t, SharedFont::kOldFontRecordSize> record,
                     std::size_t word) {
  // Low byte first: the bytes 0x90 0x01 give 0x0190, which is 400.
  return static_cast<std::uint16_t>(record[2 * word] | (record[2 * word + 1] << 8));
}

void PutWord(std::span<std::uint8_t> out, std::size_t word, std::uint16_t value) {
  out[2 * word] = static_cast<std::uint8_t>(value & 0xFF);
  out[2 * word + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

SharedFont::SharedFont(const LogFont& font) : block_(new Block{1, font}) {}

SharedFont::SharedFont(const SharedFont& other) : block_(other.block_) {
  if (block_) ++block_->referenceCount;
}

SharedFont& SharedFont::operator=(const SharedFont& other) {
  Block* shared = other.block_;
  // Counted up before the release: when both handles already share one block, even in
  // self-assignment, the count cannot reach zero and delete the block about to be kept.
  if (shared) ++shared->referenceCount;
  Release();
  block_ = shared;
  return *this;
}

SharedFont::~SharedFont() { Release(); }

void SharedFont::Release() {
  if (block_ && --block_->referenceCount == 0) delete block_;
  block_ = nullptr;
}

const LogFont& SharedFont::GetLogFont() const { return block_->font; }

int SharedFont::UseCount() const { return block_ ? block_->referenceCount : 0; }

bool SharedFont::operator==(const SharedFont& other) const {
  if (block_ == other.block_) return true;
  if (!block_ || !other.block_) return false;
  const LogFont& a = block_->font;
  const LogFont& b = other.block_->font;
  return Numbers(a) == Numbers(b) && ByteFields(a) == ByteFields(b) &&
         EqualsIgnoringAsciiCase(a.FaceName(), b.FaceName());
}

LogFont SharedFont::ParseOldFontRecord(std::span<const std::uint8_t, kOldFontRecordSize> record) {
  auto number = [&](std::size_t word) {
    // Going through 16 signed bits keeps negative numbers: the word 0xFFF4 becomes -12, not 65524.
    return static_cast<std::int32_t>(static_cast<std::int16_t>(WordAt(record, word)));
  };
  auto lowByte = [&](std::size_t word) { return static_cast<std::uint8_t>(WordAt(record, word)); };
  LogFont font;
  font.height = number(0);
  font.width = number(1);
  font.escapement = number(2);
  font.orientation = number(3);
  font.weight = number(4);
  std::array<std::uint8_t*, kByteFieldWords> byteFields{
      &font.italic,       &font.underline,     &font.strikeOut, &font.charSet,
      &font.outPrecision, &font.clipPrecision, &font.quality,   &font.pitchAndFamily};
  for (std::size_t i = 0; i < kByteFieldWords; ++i) *byteFields[i] = lowByte(kNumberWords + i);
  // Words 0 to 4 are numbers and 5 to 12 byte fields, so the face starts at word 13.
  constexpr std::size_t faceWord = kNumberWords + kByteFieldWords;
  for (std::size_t i = 0; i < LogFont::kFaceNameSize; ++i)
    font.faceName[i] = static_cast<char>(lowByte(faceWord + i));
  return font;
}

Expected<void> SharedFont::ReadOldFontRecord(std::span<const std::uint8_t>& cursor) {
  if (cursor.size() < kOldFontRecordSize)
    return std::unexpected(Error::Make("font record truncated"));
  const SharedFont read(ParseOldFontRecord(cursor.first<kOldFontRecordSize>()));
  *this = read;
  cursor = cursor.subspan(kOldFontRecordSize);
  return {};
}

Expected<std::span<std::uint8_t>> SharedFont::WriteOldFontRecord(
    std::span<std::uint8_t> cursor) const {
  // An empty font succeeds before the room check, even with no room left.
  if (!block_) return cursor;
  if (cursor.size() < kOldFontRecordSize)
    return std::unexpected(Error::Make("no room for font record"));
  const LogFont& font = block_->font;
  std::size_t word = 0;
  // Just the low 16 bits are stored, so 70000 would read back as 4464.
  for (const std::int32_t value : Numbers(font))
    PutWord(cursor, word++, static_cast<std::uint16_t>(value & 0xFFFF));
  for (const std::uint8_t value : ByteFields(font)) PutWord(cursor, word++, value);
  // Each face byte fills a word with its sign extended: 0xE9 is written as E9 FF. Parsing takes
  // the low byte, so the character comes back unchanged.
  for (const char c : font.faceName)
    PutWord(cursor, word++,
            static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(c))));
  return cursor.subspan(kOldFontRecordSize);
}

}  // namespace qv
