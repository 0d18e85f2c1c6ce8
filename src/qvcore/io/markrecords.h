#pragma once
// The bodies of the bar-line records (end of song 31, repeat start 32, repeat end 33, double
// bar 34) and the region records (41 to 48 and 72) of a .qvw file, both ways, by revision:
// before revision 30 both time fields are 16 bits and every later field sits four bytes
// earlier. The fields are taken from the body the frame already cut to its length, so a
// field past its end reads as zero; nothing is read outside the body.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace qv::io::qvw {

inline constexpr std::uint16_t kRegion = 40;  // the abstract region: never made
inline constexpr std::uint16_t kRepeatStart = 32;
inline constexpr std::uint16_t kRepeatEnd = 33;
inline constexpr std::uint16_t kDoubleBar = 34;
inline constexpr std::uint16_t kRepeatRegion = 46;
inline constexpr std::uint16_t kRepeatContinue = 47;
inline constexpr std::uint16_t kMultiBarRest = 72;

struct MarkRecord {
  std::uint16_t code = 0;
  std::int64_t time = 0;
  std::int16_t pitch = 0;        // as stored
  std::uint16_t staveIndex = 0;  // regions; 0 for bar lines
  std::int64_t secondTime = 0;   // regions: the end time; bar lines: read and ignored
  std::uint16_t number = 0;      // regions with a number to show
  // End of song: treat as end, treat as part, ignore, justify, as stored.
  std::array<std::uint16_t, 4> endFlags{};

  bool operator==(const MarkRecord&) const = default;
};

// Codes 31 to 34.
[[nodiscard]] bool IsBarLineCode(std::uint16_t code);
// Codes 40 to 48 and 72.
[[nodiscard]] bool IsRegionCode(std::uint16_t code);
// The repeat brackets and the multi-bar rest store a number; the multi-bar rest's is signed.
[[nodiscard]] bool HasNumber(std::uint16_t code);
[[nodiscard]] int NumberFromWord(std::uint16_t code, std::uint16_t word);

[[nodiscard]] MarkRecord DecodeMarkRecord(std::uint16_t code, std::span<const std::uint8_t> body,
                                          int revision);
// The 60-byte record, type word first, of revision 30 and later.
[[nodiscard]] std::vector<std::uint8_t> EncodeMarkRecord(const MarkRecord& record);

}  // namespace qv::io::qvw
