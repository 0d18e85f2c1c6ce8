#pragma once
// What the parts of the score reader share: the damage a file cut short or broken throws (the
// load catches it, reports it and keeps what was read before), the reads that throw it, and the
// stored fields more than one part decodes. A part takes them all with
// `using namespace io::qv2read;` in its anonymous namespace.

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "qvcore/foundation/bytecursor.h"
#include "qvcore/foundation/error.h"
#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/types.h"
#include "qvcore/io/qvwformat.h"

namespace qv::io::qv2read {

namespace qvw = io::qvw;
using Bytes = std::span<const std::uint8_t>;
using io::Get16;
using io::Get32;
using io::GetSigned16;

// The file ends inside a structure, or holds a value that cannot be read on: the report's text
// and the reason told to the user, which says where in the file.
struct FileDamage {
  ErrorKind kind;
  std::string report;
  std::string reason;
};

// Where the cursor stands in the whole file, header included.
inline std::size_t OffsetInScore(const ByteCursor& in) { return qvw::kHeaderSize + in.Position(); }

inline FileDamage ScoreCutShort(const ByteCursor& in, const char* what) {
  return {ErrorKind::Truncated, fmt::format("file truncated inside {}", what),
          fmt::format("it ends inside {}, at byte {}", what, OffsetInScore(in) + in.Remaining())};
}

inline Bytes Need(ByteCursor& in, std::size_t count, const char* what) {
  const auto bytes = in.Take(count);
  if (!bytes) throw ScoreCutShort(in, what);
  return *bytes;
}

inline std::uint16_t Need16(ByteCursor& in, const char* what) {
  const auto word = in.Read16();
  if (!word) throw ScoreCutShort(in, what);
  return *word;
}

// The text of a zero-padded field: up to its first zero byte, and never its last byte, which a
// field keeps for the terminator.
inline std::string TextField(Bytes field) {
  if (!field.empty()) field = field.first(field.size() - 1);
  const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
  return io::NarrowToUtf8(std::string(field.begin(), end));
}

// In the file 0 is up; in memory 1 is up.
inline int OrientationFromWord(std::uint16_t word) { return word == 0 ? 1 : 0; }

inline Tick ClampTick(double ticks) {
  constexpr double kLow = std::numeric_limits<Tick>::min();
  constexpr double kHigh = std::numeric_limits<Tick>::max();
  if (!(ticks >= kLow)) return std::numeric_limits<Tick>::min();
  if (ticks >= kHigh) return std::numeric_limits<Tick>::max();
  return static_cast<Tick>(ticks);
}

}  // namespace qv::io::qv2read
