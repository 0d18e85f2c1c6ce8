/*
 * Checks a font handle whose copies share one counted block of font data, and the 90-byte record
 * it is stored in. A font goes through the record by writing into a caller's buffer and reading
 * from a cursor that moves past what was read. Failed reads and writes must leave the font, the
 * cursor and the buffer as they were. Equality looks at the data and not at whether the block is
 * shared.
 */
#include "qvcore/foundation/sharedfont.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

LogFont Arial() {
  LogFont font;
  font.height = -13;
  font.weight = 400;
  font.charSet = 0;
  font.quality = 2;
  font.pitchAndFamily = 0x22;
  font.SetFaceName("Arial");
  return font;
}

// Words are stored low byte first, so word n takes bytes 2n and 2n + 1.
std::uint16_t Word(const std::vector<std::uint8_t>& bytes, std::size_t word) {
  return static_cast<std::uint16_t>(bytes[2 * word] | (bytes[2 * word + 1] << 8));
}

std::vector<std::uint8_t> Written(const SharedFont& font) {
  // The filler is not zero, so a byte the writer skipped would show up as 0xAA.
  std::vector<std::uint8_t> bytes(SharedFont::kOldFontRecordSize, 0xAA);
  const auto rest = font.WriteOldFontRecord(bytes);
  EXPECT_TRUE(rest.has_value());
  return bytes;
}

TEST(SharedFontTest, WritesTheNinetyByteRecordWordByWord) {
  LogFont font = Arial();
  font.width = 70000;  // only its low 16 bits are stored
  font.italic = 1;
  font.faceName[20] = static_cast<char>(0xE9);  // a byte after the terminator is kept
  const auto bytes = Written(SharedFont(font));
  struct Row {
    std::size_t word;
    std::uint16_t expected;
  };
  // Words 0 to 12 are the numeric fields and 13 to 44 the 32 face characters, 45 words in all.
  // Each character is widened with its sign, so the 0xE9 at index 20 lands in word 33 as 0xFFE9.
  // The height -13 is stored as 0xFFF3.
  const Row rows[] = {
      {0, 0xFFF3}, {1, 70000 & 0xFFFF}, {4, 400}, {5, 1},  {11, 2},      {12, 0x22}, {13, 'A'},
      {14, 'r'},   {17, 'l'},           {18, 0},  {19, 0}, {33, 0xFFE9}, {44, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.word);
    EXPECT_EQ(Word(bytes, row.word), row.expected);
  }
}

TEST(SharedFontTest, ReadsBackWhatItWrote) {
  LogFont font = Arial();
  font.escapement = -900;
  font.strikeOut = 1;
  font.faceName[31] = static_cast<char>(0xE9);
  const auto bytes = Written(SharedFont(font));

  SharedFont read;
  std::span<const std::uint8_t> cursor(bytes);
  ASSERT_TRUE(read.ReadOldFontRecord(cursor).has_value());
  // A successful read moves the cursor past the whole record.
  EXPECT_TRUE(cursor.empty());
  ASSERT_FALSE(read.IsEmpty());
  EXPECT_EQ(read.GetLogFont(), font);
  EXPECT_EQ(read.GetLogFont().height, -13);
  // Stored as the word 0xFFE9, the byte must come back as 0xE9 even though it lies after the
  // name's terminator.
  EXPECT_EQ(static_cast<std::uint8_t>(read.GetLogFont().faceName[31]), 0xE9);
}

TEST(SharedFontTest, ShortBuffersAreErrorsThatChangeNothing) {
  const SharedFont original(Arial());
  SharedFont font = original;
  const std::vector<std::uint8_t> shortRecord(SharedFont::kOldFontRecordSize - 1, 0);
  std::span<const std::uint8_t> cursor(shortRecord);
  const auto read = font.ReadOldFontRecord(cursor);
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error().code, Error::kDefaultCode);
  EXPECT_EQ(cursor.size(), shortRecord.size());
  // Two owners mean that the failed read neither replaced the shared block nor made a private
  // copy.
  EXPECT_EQ(font.UseCount(), 2) << "still shares the original block";

  std::vector<std::uint8_t> room(SharedFont::kOldFontRecordSize - 1, 0xAA);
  const auto written = original.WriteOldFontRecord(room);
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().code, Error::kDefaultCode);
  // The size has to be checked before the first byte is written, or part of the filler would be
  // gone.
  EXPECT_EQ(room, std::vector<std::uint8_t>(room.size(), 0xAA));
}

TEST(SharedFontTest, EmptyFontWritesNothing) {
  std::vector<std::uint8_t> bytes(4, 0xAA);
  // An empty font succeeds without needing room for a record and returns the buffer whole.
  const auto rest = SharedFont().WriteOldFontRecord(bytes);
  ASSERT_TRUE(rest.has_value());
  EXPECT_EQ(rest->data(), bytes.data());
  EXPECT_EQ(rest->size(), bytes.size());
}

TEST(SharedFontTest, CopiesShareOneCountedBlock) {
  SharedFont a(Arial());
  {
    const SharedFont b = a;
    SharedFont c;
    c = b;
    EXPECT_EQ(a.UseCount(), 3);
    EXPECT_EQ(&c.GetLogFont(), &a.GetLogFont());
    const SharedFont& self = c;
    // Assigning through a reference to itself must leave the count at 3 and keep the block alive.
    c = self;
    EXPECT_EQ(a.UseCount(), 3);
  }
  // Leaving the scope destroyed the two other owners.
  EXPECT_EQ(a.UseCount(), 1);
  a = SharedFont();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.UseCount(), 0);
}

TEST(SharedFontTest, EqualityIgnoresFaceCaseOnly) {
  struct Row {
    const char* name;
    void (*change)(LogFont&);
    bool equal;
  };
  // The face is compared without case and up to its terminator, so the 'x' at index 30, after
  // "Arial", has no effect. The other fields changed here must match exactly.
  const Row rows[] = {
      {"same data", [](LogFont&) {}, true},
      {"face case", [](LogFont& f) { f.SetFaceName("ARIAL"); }, true},
      {"bytes after face terminator", [](LogFont& f) { f.faceName[30] = 'x'; }, true},
      {"quality", [](LogFont& f) { f.quality = 3; }, false},
      {"height", [](LogFont& f) { f.height = -14; }, false},
      {"orientation", [](LogFont& f) { f.orientation = 1; }, false},
      {"face", [](LogFont& f) { f.SetFaceName("Arial Black"); }, false},
  };
  const SharedFont base(Arial());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    LogFont changed = Arial();
    row.change(changed);
    EXPECT_EQ(base == SharedFont(changed), row.equal);
  }
  EXPECT_TRUE(SharedFont() == SharedFont());
  // An empty font equals another empty one but not a font with data, whichever side it is on.
  EXPECT_FALSE(SharedFont() == base);
  EXPECT_FALSE(base == SharedFont());
}

}  // namespace
}  // namespace qv
