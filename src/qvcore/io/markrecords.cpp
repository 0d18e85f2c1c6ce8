#include "qvcore/io/markrecords.h"

#include <algorithm>

#include "qvcore/io/bytecursor.h"
#include "qvcore/io/bytewriter.h"
#include "qvcore/io/qvwformat.h"

namespace qv::io::qvw {
namespace {

constexpr std::uint16_t kFirstBarLine = 31;
constexpr std::uint16_t kLastBarLine = kDoubleBar;
constexpr std::uint16_t kLastPlainRegion = 48;
constexpr std::size_t kShortTimesShift = 4;  // two time fields two bytes shorter each

// Body offsets of revision 30 and later (the type word not counted).
constexpr std::size_t kTimeAt = 0;
constexpr std::size_t kPitchAt = 4;
constexpr std::size_t kStaveAt = 6;
constexpr std::size_t kSecondTimeAt = 8;
constexpr std::size_t kNumberAt = 12;
constexpr std::size_t kEndFlagsAt = 12;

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
  return code == kMultiBarRest ? static_cast<std::int16_t>(word) : static_cast<int>(word);
}

MarkRecord DecodeMarkRecord(std::uint16_t code, std::span<const std::uint8_t> body, int revision) {
  const bool longTimes = revision >= kLongTimes;
  const std::size_t shift = longTimes ? 0 : kShortTimesShift;
  const auto time = [&](std::size_t offset) -> std::int64_t {
    return longTimes ? static_cast<std::int32_t>(Get32(body, offset)) : Get16(body, offset);
  };
  MarkRecord record;
  record.code = code;
  record.time = time(kTimeAt);
  record.pitch = GetSigned16(body, kPitchAt - (longTimes ? 0 : 2));
  record.staveIndex = IsRegionCode(code) ? Get16(body, kStaveAt - (longTimes ? 0 : 2)) : 0;
  record.secondTime = time(kSecondTimeAt - (longTimes ? 0 : 2));
  if (HasNumber(code)) record.number = Get16(body, kNumberAt - shift);
  if (code == kFirstBarLine) {
    for (std::size_t flag = 0; flag < record.endFlags.size(); ++flag) {
      record.endFlags[flag] = Get16(body, kEndFlagsAt - shift + 2 * flag);
    }
  }
  return record;
}

std::vector<std::uint8_t> EncodeMarkRecord(const MarkRecord& record) {
  RecordBuffer bytes(kRecordSize);
  bytes.Set16(0, record.code);
  bytes.Set32(2 + kTimeAt, static_cast<std::uint32_t>(record.time));
  bytes.Set16(2 + kPitchAt, static_cast<std::uint16_t>(record.pitch));
  bytes.Set16(2 + kStaveAt, record.staveIndex);
  bytes.Set32(2 + kSecondTimeAt, static_cast<std::uint32_t>(record.secondTime));
  if (HasNumber(record.code)) bytes.Set16(2 + kNumberAt, record.number);
  return bytes.Bytes();
}

}  // namespace qv::io::qvw
