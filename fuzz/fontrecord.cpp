// The 90-byte font record of score files: what is read is written back and reads the same.
#include <array>
#include <span>

#include "fuzzsupport.h"
#include "qvcore/foundation/sharedfont.h"

// Reads one record from the input, writes the font into a fresh buffer and reads that into a
// second font. The final comparison is between the two fonts' GetLogFont values, not between the
// written bytes and the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> cursor{data, size};
  qv::SharedFont font;
  if (!font.ReadOldFontRecord(cursor)) {
    // Content alone is no ground for refusal: 89 bytes may be refused, but 90 bytes of any value
    // must read.
    qv::fuzz::Require(size < qv::SharedFont::kOldFontRecordSize && font.IsEmpty(),
                      "only a short record is refused, and it changes nothing");
    return 0;
  }
  qv::fuzz::Require(cursor.size() == size - qv::SharedFont::kOldFontRecordSize,
                    "the cursor moves past one record");

  std::array<std::uint8_t, qv::SharedFont::kOldFontRecordSize> written{};
  const auto rest = font.WriteOldFontRecord(written);
  qv::fuzz::Require(rest && rest->empty(), "a record fills its 90 bytes");
  std::span<const std::uint8_t> again{written};
  qv::SharedFont reread;
  qv::fuzz::Require(reread.ReadOldFontRecord(again).has_value(), "a written record reads");
  qv::fuzz::Require(reread.GetLogFont() == font.GetLogFont(), "a record reads back as written");
  return 0;
}
