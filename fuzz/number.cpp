// The integer reader of dialog fields against the C library's own reading of the same text.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "fuzzsupport.h"
#include "qvcore/foundation/stringutils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text{qv::fuzz::AsText(data, size)};
  const auto parsed = qv::ParseInt(text);

  // The C reading stops at the first zero byte, as the text field would.
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long expected = std::strtol(begin, &end, 10);
  if (end == begin) {
    qv::fuzz::Require(parsed && *parsed == -1, "a text without a number reads as -1");
  } else if (errno == ERANGE || expected < INT_MIN || expected > INT_MAX) {
    qv::fuzz::Require(!parsed, "a number outside the int range is an error");
  } else {
    qv::fuzz::Require(parsed && *parsed == expected, "the number read is the C library's");
  }
  return 0;
}
