/*
 * Checks how system exclusive messages pass between text, bytes and files, and how a checksum is
 * added to the text. Text is parsed leniently into bytes, and bytes are written back in one of two
 * forms, for the editor or for a loaded file. Saving takes text and stores the raw bytes, and must
 * leave an existing file whole if it fails.
 */
#include "qvcore/dlg/sysexmessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/filesizelimit.h"
#include "support/tempfolder.h"

namespace qv::dlg::sysex {
namespace {

TEST(SysExMessageTest, TextsReadAsHexPiecesCutToEightBits) {
  struct Case {
    const char* text;
    Bytes bytes;
  };
  // Separators may be mixed or repeated without adding bytes. A piece that is no hex number counts
  // as 0 and keeps its place, and a wide or negative one keeps its low eight bits: 1FF and -1 both
  // give FF.
  const Case cases[] = {
      {"0xf0;0x41;0x10", {0xF0, 0x41, 0x10}},
      {"F0, 41,, 10", {0xF0, 0x41, 0x10}},
      {" F0 01 F7", {0xF0, 0x01, 0xF7}},
      {"1FF:G1\t-1", {0xFF, 0x00, 0xFF}},
      {"", {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ParseText(row.text), row.bytes);
  }
  EXPECT_EQ(EditorText({0xF0, 0x41, 0xF7}), "0xf0;0x41;0xf7");
  EXPECT_EQ(EditorText({}), "");
  // The loaded form puts a blank before each byte, the first included, and has no prefix.
  // ParseText reads both forms.
  EXPECT_EQ(LoadedText({0xF0, 0x01, 0xF7}), " F0 01 F7");
}

TEST(SysExMessageTest, ChecksumSkipsTheHeaderOrSumsTheSelection) {
  struct Case {
    const char* name;
    const char* whole;
    std::optional<std::string_view> selection;
    std::optional<std::string> result;
  };
  // The first five bytes are skipped and the checksum brings the low seven bits of the sum to
  // zero. For 40 + 00 + 7F + 00 = BF the low bits are 3F, and 80 - 3F = 41; adding that 41 gives
  // 100 and so 00. A selection is summed instead, without skipping, but the result still goes at
  // the end, even after F7.
  const Case cases[] = {
      {"sum 0x100", "F0 41 10 42 12 40 00 7F 00 41", std::nullopt,
       "F0 41 10 42 12 40 00 7F 00 41 00"},
      {"sum 0xBF", "F0 41 10 42 12 40 00 7F 00", std::nullopt, "F0 41 10 42 12 40 00 7F 00 41"},
      {"selection", "F0 41 10 42 12 40 00 7F 00 F7 ", "40 00 7F 00",
       "F0 41 10 42 12 40 00 7F 00 F7 41"},
      {"header only", "F0 41 10 42 12", std::nullopt, "F0 41 10 42 12 00"},
      {"editor form", "0xf0;0x41;0x10;0x42;0x12;0x40;0x00;0x7f;0x00", std::nullopt,
       "0xf0;0x41;0x10;0x42;0x12;0x40;0x00;0x7f;0x00 41"},
      {"empty", "", std::nullopt, std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WithChecksum(row.whole, row.selection, kDefaultNumberToSkip), row.result);
  }
}

TEST(SysExMessageTest, FilesHoldTheRawBytesAndLargeOnesAreRefused) {
  test::TempFolder folder;
  const auto file = folder.path / "patch.syx";
  ASSERT_TRUE(WriteFile(file, " F0 01 F7"));
  const auto read = ReadFile(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, (Bytes{0xF0, 0x01, 0xF7}));
  EXPECT_EQ(LoadedText(*read), " F0 01 F7");
  // Three bytes on disk for nine characters of text: the file holds the values, not their
  // spelling.
  EXPECT_EQ(std::filesystem::file_size(file), 3U);

  const auto large = folder.path / "large.syx";
  // One byte over the limit, the smallest size that must be refused.
  std::ofstream(large, std::ios::binary) << std::string(kMaxFileBytes + 1, '\x7F');
  const auto refused = ReadFile(large);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, kFileTooLarge);
  EXPECT_FALSE(ReadFile(folder.path / "missing.syx"));
  EXPECT_FALSE(WriteFile(folder.path / "no" / "such.syx", "F0"));
}

// A save that fails says why and leaves the file the user had as it was: written whole or not
// at all.
TEST(SysExMessageTest, AFailedSaveKeepsTheOldFile) {
  test::TempFolder folder;
  const auto locked = folder.path / "locked.syx";
  const auto full = folder.path / "full.syx";
  constexpr const char* kOld = "\xF0\x41\xF7";
  std::string longer;
  // Makes 64 bytes, well over the limit of 8 used below, so the save fails after it has begun.
  for (int byte = 0; byte < 64; ++byte) longer += " 7F";
  const struct {
    const char* name;
    std::filesystem::path path;
    std::string reason;
    std::optional<rlim_t> sizeLimit;
  } cases[] = {
      {"read-only file", locked, locked.string() + " is read-only", std::nullopt},
      {"disk full on the way", full, "cannot write " + full.string() + ": File too large", 8},
      {"missing folder", folder.path / "no" / "such.syx", "No such file or directory",
       std::nullopt},
  };
  std::ofstream(locked, std::ios::binary) << kOld;
  // The old content has to be written before the file is made read-only.
  std::filesystem::permissions(locked, std::filesystem::perms{0444});
  std::ofstream(full, std::ios::binary) << kOld;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Expected<void> written;
    {
      // Lives in its own block, so the limit object is gone before the checks run and the next row
      // starts.
      std::optional<test::FileSizeLimit> limit;
      if (row.sizeLimit) limit.emplace(*row.sizeLimit);
      written = WriteFile(row.path, longer);
    }
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().description.find(row.reason), std::string::npos)
        << written.error().description;
  }
  EXPECT_EQ(test::ReadFileBytes(locked), kOld);
  EXPECT_EQ(test::ReadFileBytes(full), kOld);
  EXPECT_FALSE(std::filesystem::exists(folder.path / "no"));
  // Just the two old files remain, so a failed save leaves no temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 2);
}

}  // namespace
}  // namespace qv::dlg::sysex
