/*
 * Converts mark records between bytes and MarkRecord, and sorts type codes into bar lines, regions
 * and codes that carry a number. The same tests steer the conversion: HasNumber decides whether
 * the number word is read or written, and IsRegionCode whether a stave index is kept on reading.
 * DecodeMarkRecord expects a body with the type word already taken off, while EncodeMarkRecord
 * puts that word first.
 */
#include "qvcore/io/markrecords.h"

#include "qvcore/io/bytewriter.h"
#include "qvcore/io/fieldreader.h"
#include "qvcore/io/qvwformat.h"

namespace qv::io::qvw {
namespace {

constexpr std::uint16_t kFirstBarLine = 31;
constexpr std::uint16_t kLastBarLine = kDoubleBar;
constexpr std::uint16_t kLastPlainRegion = 48;

// Body offsets as written (the type word not counted).
constexpr std::size_t kTimeAt = 0;
constexpr std::size_t kPitchAt = 4;
constexpr std::size_t kStaveAt = 6;
constexpr std::size_t kSecondTimeAt = 8;
constexpr std::size_t kNumberAt = 12;

}  // namespace

bool IsBarLineCode(std::uint16_t code) { return code >= kFirstBarLine && code <= kLastBarLine; }

bool IsRegionCode(std::uint16_t code) {
  return (code >= kRegion && code <= kLastPlainRegion) || code == kMultiBarRest;
}

bool HasNumber(std::uint16_t code) {
  return code == kRepeatRegion || code == kRepeatContinue || code == kMultiBarRest;
}

int NumberFromWord(std::uint16_t code, std::uint16_t word) {
  if (!HasNumber(code)) return 0;
  // The word 0xFFFF gives -1 for a multi-bar rest but 65535 for the repeat codes.
  return code == kMultiBarRest ? static_cast<std::int16_t>(word) : static_cast<int>(word);
}

MarkRecord DecodeMarkRecord(std::uint16_t code, std::span<const std::uint8_t> body, int revision) {
  FieldReader fields(body);
  MarkRecord record;
  record.code = code;
  record.time = fields.Time(revision);
  record.pitch = fields.SignedWord();
  // Read for every code, even where it is then discarded, because the second time follows it in
  // sequence.
  const std::uint16_t staveIndex = fields.Word();
  record.staveIndex = IsRegionCode(code) ? staveIndex : 0;
  record.secondTime = fields.Time(revision);
  if (HasNumber(code)) record.number = fields.Word();
  if (code == kFirstBarLine) {
    for (auto& flag : record.endFlags) flag = fields.Word();
  }
  return record;
}

std::vector<std::uint8_t> EncodeMarkRecord(const MarkRecord& record) {
  RecordBuffer bytes(kRecordSize);
  bytes.Set16(0, record.code);
  // The 2 steps over the type word, so the first time starts at byte 2 and the second at byte 10.
  bytes.Set32(2 + kTimeAt, static_cast<std::uint32_t>(record.time));
  bytes.Set16(2 + kPitchAt, static_cast<std::uint16_t>(record.pitch));
  bytes.Set16(2 + kStaveAt, record.staveIndex);
  bytes.Set32(2 + kSecondTimeAt, static_cast<std::uint32_t>(record.secondTime));
  if (HasNumber(record.code)) bytes.Set16(2 + kNumberAt, record.number);
  return bytes.Bytes();
}

}  // namespace qv::io::qvw
