// Typed bar:beat:tick positions; the first byte chooses bars and beats counted from 0 or 1.
#include "fuzzsupport.h"
#include "qvcore/model/parseposition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int oneBased = data[0] & 1;
  const auto position = qv::ParsePosition(qv::fuzz::AsText(data + 1, size - 1), oneBased);
  if (position && !position->relative) {
    qv::fuzz::Require(position->bar >= 0 && position->beat >= 0,
                      "an absolute position has no negative bar or beat");
  }
  return 0;
}
