#pragma once
// Reads the fields of a score-file record body one after the other, as a revision stores them:
// the time field is 16 bits before revision 30 and 32 bits after, and pitches carry a bias
// before revision 61. Fields past the body's end read as zero; nothing is read outside it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "qvcore/foundation/sharedfont.h"

namespace qv::io {

class FieldReader {
 public:
  explicit FieldReader(std::span<const std::uint8_t> body) : body_(body) {}

  std::uint16_t Word();
  std::int16_t SignedWord() { return static_cast<std::int16_t>(Word()); }
  // The time: 16 bits unsigned before kLongTimes, then 32 bits signed.
  std::int64_t Time(int revision);
  // A signed pitch word, less the bias of revisions before kUnbiasedPitch.
  int Pitch(int revision);
  // The 90-byte font record, or an empty font when the body holds fewer bytes here.
  SharedFont Font();
  // The text up to its NUL or the body's end, as UTF-8.
  [[nodiscard]] std::string Text() const;
  // The bytes not read yet; empty past the body's end.
  [[nodiscard]] std::span<const std::uint8_t> Rest() const;

 private:
  std::span<const std::uint8_t> body_;
  std::size_t at_ = 0;
};

}  // namespace qv::io
