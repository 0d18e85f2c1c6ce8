#pragma once
// The font description carried by lyrics and texts: a cheap handle whose copies share one
// reference-counted LogFont, stored in score files as a 90-byte record.

#include <cstddef>
#include <cstdint>
#include <span>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/logfont.h"

namespace qv {

class SharedFont {
 public:
  // 45 little-endian 16-bit words: five numbers, eight byte fields, 32 face-name bytes.
  static constexpr std::size_t kOldFontRecordSize = 90;

  SharedFont() = default;  // an empty font
  explicit SharedFont(const LogFont& font);
  SharedFont(const SharedFont& other);
  SharedFont& operator=(const SharedFont& other);
  virtual ~SharedFont();

  [[nodiscard]] bool IsEmpty() const { return block_ == nullptr; }
  // The shared description; only valid when not empty.
  [[nodiscard]] const LogFont& GetLogFont() const;
  // Handles sharing this block (0 for an empty font).
  [[nodiscard]] int UseCount() const;

  // Same block, or both empty, or equal numbers and byte fields and faces equal but for
  // ASCII letter case.
  bool operator==(const SharedFont& other) const;

  // The description held by one 90-byte record.
  [[nodiscard]] static LogFont ParseOldFontRecord(
      std::span<const std::uint8_t, kOldFontRecordSize> record);

  // Replaces this font by the record at the cursor and moves the cursor past it. A cursor
  // with fewer than 90 bytes left changes nothing and is an error.
  [[nodiscard]] Expected<void> ReadOldFontRecord(std::span<const std::uint8_t>& cursor);
  // Writes the record at the cursor and returns the cursor past it; an empty font writes
  // nothing. Fewer than 90 bytes of room is an error and writes nothing.
  [[nodiscard]] Expected<std::span<std::uint8_t>> WriteOldFontRecord(
      std::span<std::uint8_t> cursor) const;

 private:
  struct Block {
    int referenceCount;  // window thread only, so not atomic
    LogFont font;
  };

  void Release();

  Block* block_ = nullptr;
};

}  // namespace qv
