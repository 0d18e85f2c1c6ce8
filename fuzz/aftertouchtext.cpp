// The aftertouch text of the note dialog: "tick:pressure" tokens in hexadecimal.
#include "fuzzsupport.h"
#include "qvcore/notes/aftertouch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietLogging();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto points = qv::ParseAfterTouchText(qv::fuzz::AsText(data, size));
  if (!points) return 0;
  for (const auto& point : *points) {
    qv::fuzz::Require(point.GetPressure() >= 0 && point.GetPressure() <= 255,
                      "a pressure keeps its low 8 bits");
  }
  return 0;
}
