// The velocity text of the note dialog, applied to a note inside a selection. The first bytes
// give the note's velocity and the ticks of the note and of the selection's ends.
#include "qvcore/notes/velocitytext.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "fuzzsupport.h"

namespace {

constexpr std::size_t kHeader = 13;

qv::Tick TickAt(const std::uint8_t* data) {
  std::int32_t value = 0;
  std::memcpy(&value, data, sizeof value);
  return value & 0x7FFFFFFF;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietLogging();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeader) return 0;
  const std::int32_t current = data[0] & 0x7F;
  std::array<qv::Tick, 3> ticks{TickAt(data + 1), TickAt(data + 5), TickAt(data + 9)};
  std::ranges::sort(ticks);
  const auto text = qv::ParseVelocityText(qv::fuzz::AsText(data + kHeader, size - kHeader));
  const std::int32_t velocity = qv::ApplyVelocityText(text, current, ticks[1], ticks[0], ticks[2]);
  qv::fuzz::Require(velocity >= 0 && velocity <= 127, "a velocity stays within 0..127");
  return 0;
}
