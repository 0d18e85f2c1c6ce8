// Damaged score files open as File > Open opens them, headless: read, laid out, and the first
// page drawn. Each opens with what could be read and a report naming the damage, or is
// refused with a reason; none crashes or hangs. The damage is a few bytes changed in a file
// the program saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "paths/testpaths.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/stave.h"
#include "support/printedscore.h"
#include "support/tempfolder.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
namespace qvw = io::qvw;
using Bytes = std::vector<std::uint8_t>;

// Where a revision-77 file keeps its song properties: after the header, the six song texts
// and the block's length word.
constexpr std::size_t kPropertiesAt = qvw::kHeaderSize + 6 * qvw::kTextFieldSize + 2;
constexpr std::size_t kLineGapAt = kPropertiesAt;
constexpr std::size_t kWidthFactorAt = kPropertiesAt + 2;
constexpr std::size_t kPaperHeightAt = kPropertiesAt + 14;
constexpr std::size_t kLeftMarginAt = kPropertiesAt + 22;
// A stave record starts with its 80-byte name; its space above follows.
constexpr std::size_t kSpaceAboveInStave = 80;

void Put16(Bytes& bytes, std::size_t at, int value) {
  bytes.at(at) = static_cast<std::uint8_t>(value & 0xFF);
  bytes.at(at + 1) = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Where the record of the stave named `name` starts: after its block's tag, its name padded
// with zeros; the size of the bytes when there is none.
std::size_t StaveRecordAt(const Bytes& bytes, const std::string& name) {
  Bytes block{qvw::kStaveBlockTag & 0xFF, qvw::kStaveBlockTag >> 8};
  block.insert(block.end(), name.begin(), name.end());
  block.push_back(0);
  const auto found =
      std::search(bytes.begin() + kPropertiesAt, bytes.end(), block.begin(), block.end());
  return found == bytes.end() ? bytes.size() : static_cast<std::size_t>(found - bytes.begin()) + 2;
}

// What opening the bytes as a score file gave.
struct Opened {
  std::optional<std::string> refusal;
  std::vector<std::string> report;
};

Opened OpenAndDrawFirstPage(const fs::path& path) {
  PrintedScore printed;
  Opened opened{printed.Read(path), printed.ImportReport()};
  if (!opened.refusal) {
    EXPECT_NE(printed.PrintFirstPage(20), nullptr);
  }
  return opened;
}

bool Mentions(const std::vector<std::string>& report, const std::string& text) {
  return std::ranges::any_of(
      report, [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class DamagedScoreTest : public ::testing::Test {
 protected:
  // A MIDI file saved as a score file, as Save As does, with the names of its staves.
  static void SetUpTestSuite() {
    PrintedScore printed;
    ASSERT_FALSE(printed.Read(MidiDataDir() / "music21" / "test01.mid"));
    const auto song = printed.Context().GetSong();
    for (const auto& stave : song->GetStaves()) staveNames_.push_back(stave->GetName());
    QV2FileWriter writer(&printed.Context(), "Quavermint Solo");
    auto bytes = writer.SaveBytes(song.get(), 0, 77, true, nullptr);
    ASSERT_TRUE(bytes);
    saved_ = *bytes;
  }

  fs::path Write(const Bytes& bytes) {
    const fs::path path = folder_.path / "damaged.qvw";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  static inline Bytes saved_;
  static inline std::vector<std::string> staveNames_;
  TempFolder folder_;
};

TEST_F(DamagedScoreTest, AStoredValueNoPageCanHoldIsReportedAndTheFileOpens) {
  ASSERT_FALSE(staveNames_.empty());
  struct Row {
    const char* name;
    std::size_t at;
    int value;
    const char* report;
  };
  const std::size_t firstStave = StaveRecordAt(saved_, staveNames_.front());
  ASSERT_LT(firstStave, saved_.size());
  const Row rows[] = {
      {"line gap 0", kLineGapAt, 0, "Line gap 0 out of range."},
      {"line gap 1", kLineGapAt, 1, "Line gap 1 out of range."},
      {"width factor 0", kWidthFactorAt, 0, "Width factor 0 out of range."},
      {"negative width factor", kWidthFactorAt, -100, "Width factor -100 out of range."},
      {"paper of no height", kPaperHeightAt, 0, "Page size"},
      {"left margin wider than the paper", kLeftMarginAt, 30000, "Page size"},
      {"buffer space of a stave taller than any page", firstStave + kSpaceAboveInStave, 30000,
       "Buffer space 30000 of stave"},
      {"negative buffer space", firstStave + kSpaceAboveInStave, -30000,
       "Buffer space -30000 of stave"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bytes damaged = saved_;
    Put16(damaged, row.at, row.value);
    const Opened opened = OpenAndDrawFirstPage(Write(damaged));
    EXPECT_FALSE(opened.refusal);
    EXPECT_TRUE(Mentions(opened.report, row.report)) << ::testing::PrintToString(opened.report);
  }
}

TEST_F(DamagedScoreTest, StavesTallerThanThePageOpenWithNothingLaidOut) {
  Bytes damaged = saved_;
  for (const std::string& name : staveNames_) {
    const std::size_t at = StaveRecordAt(damaged, name);
    ASSERT_LT(at, damaged.size());
    Put16(damaged, at + kSpaceAboveInStave, 150);
  }
  const Opened opened = OpenAndDrawFirstPage(Write(damaged));
  EXPECT_FALSE(opened.refusal);
  EXPECT_TRUE(opened.report.empty()) << ::testing::PrintToString(opened.report);
}

// The damaged inputs kept in the score fuzzer's corpus: each a one-word change to a saved file
// that crashed the layout (a gap of 0, one stave taller than the page) or made it draw nothing.
TEST_F(DamagedScoreTest, DamagedInputsOfTheFuzzCorpusOpenAndDraw) {
  struct Row {
    const char* file;
    const char* report;  // empty: opens without one
  };
  const Row rows[] = {
      {"damaged-line-gap-0.qvw", "Line gap 0 out of range."},
      {"damaged-width-factor-0.qvw", "Width factor 0 out of range."},
      {"damaged-paper-height-0.qvw", "Page size"},
      {"damaged-buffer-space-30000.qvw", "Buffer space 30000 of stave"},
      {"damaged-single-stave-above-150.qvw", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    const Opened opened =
        OpenAndDrawFirstPage(SourceDir() / "fuzz" / "corpus" / "qvwload" / row.file);
    EXPECT_FALSE(opened.refusal);
    if (*row.report == '\0') {
      EXPECT_TRUE(opened.report.empty()) << ::testing::PrintToString(opened.report);
    } else {
      EXPECT_TRUE(Mentions(opened.report, row.report)) << ::testing::PrintToString(opened.report);
    }
  }
}

// texts44.qvw of the corpus: its text record's page word holds two letters of its text, page
// 25972. The text is put on the first page with a report, and the song of one note prints as
// one page instead of as many as that word says.
TEST_F(DamagedScoreTest, ATextOnAPagePastTheLimitIsPutOnTheFirstPage) {
  PrintedScore printed;
  ASSERT_FALSE(printed.Read(SourceDir() / "fuzz" / "corpus" / "qvwload" / "texts44.qvw"));
  EXPECT_TRUE(Mentions(printed.ImportReport(), "Text page 25972 out of range."))
      << ::testing::PrintToString(printed.ImportReport());
  EXPECT_EQ(printed.CountPages(), 1);
}

}  // namespace
}  // namespace qv::test
