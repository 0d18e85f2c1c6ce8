/*
 * Walks a record body with a single offset that each fixed-size read moves forward, so fields must
 * be asked for in their stored order. Text and Rest look ahead without moving it, which makes a
 * repeated call give the same answer.
 */
#include "qvcore/io/fieldreader.h"

#include <algorithm>

#include "qvcore/foundation/bytecursor.h"
#include "qvcore/foundation/narrowtext.h"
#include "qvcore/io/qvwformat.h"

namespace qv::io {

std::uint16_t FieldReader::Word() {
  const auto value = Get16(body_, at_);
  at_ += 2;
  return value;
}

std::int64_t FieldReader::Time(int revision) {
  if (revision < qvw::kLongTimes) return Word();
  const auto value = static_cast<std::int32_t>(Get32(body_, at_));
  at_ += 4;
  return value;
}

int FieldReader::Pitch(int revision) { return qvw::PitchFromStored(SignedWord(), revision); }

SharedFont FieldReader::Font() {
  SharedFont font;
  std::span<const std::uint8_t> rest = Rest();
  (void)font.ReadOldFontRecord(rest);
  // Advances by the full record even when the font could not be read, so later fields keep their
  // places.
  at_ += SharedFont::kOldFontRecordSize;
  return font;
}

std::string FieldReader::Text() const {
  const auto rest = Rest();
  const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
  return NarrowToUtf8(std::string(rest.begin(), end));
}

std::span<const std::uint8_t> FieldReader::Rest() const {
  // The test is needed because subspan with an offset beyond the size is undefined.
  return at_ < body_.size() ? body_.subspan(at_) : std::span<const std::uint8_t>{};
}

}  // namespace qv::io
