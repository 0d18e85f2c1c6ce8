// Every file of the shared MIDI test data that the import accepts is laid out for the printer,
// as read and after Auto Layout, and each page is built as the printer builds it: no head,
// shown sign, dot or flag inks over a head of its stave, no head inks into the lines of
// another stave or system, and no syllable inks over a head, stem, beam, tie, rest or other
// syllable. The ink is each glyph's box, each text's box and each stem, beam and tie's outline
// where the page build places it. Prints the counts of each collection, the rests, ties, beams
// and tuplet numbers over heads, stems and syllables among them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datamidifiles.h"
#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "support/noteink.h"
#include "support/printedscore.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The collections of the test data; the two largest are suites of their own, so that each
// suite keeps within its time limit.
constexpr std::string_view kInkMidicvt = "midicvt";
constexpr std::string_view kInkJazzSoft = "jazz-soft-test-midi-files";

std::vector<std::string> InkCollections(std::optional<std::string_view> only) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(MidiDataDir())) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory()) continue;
    const bool large = name == kInkMidicvt || name == kInkJazzSoft;
    if (only ? name == *only : !large) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::array<int, 9> Fields(const NoteInk::Counts& c) {
  return {c.inChords.signs, c.inChords.heads, c.inChords.dots,
          c.inChords.flags, c.across.signs,   c.across.heads,
          c.across.dots,    c.across.flags,   c.headsOverOtherStaves};
}

// By field: own-chord signs, heads, dots, flags; other-tick signs, heads, dots, flags; heads in
// another stave's lines.
void ExpectNoInkOverAHead(const NoteInk::Counts& counts, const std::string& when) {
  constexpr std::array<std::string_view, 9> kNames{
      "own-chord signs", "own-chord heads",  "own-chord dots",
      "own-chord flags", "other-tick signs", "other-tick heads",
      "other-tick dots", "other-tick flags", "heads in another stave's lines"};
  const auto fields = Fields(counts);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i], 0) << when << ": " << kNames[i] << "; first: "
                            << (i < 4   ? counts.inChords.first
                                : i < 8 ? counts.across.first
                                        : counts.firstOverStave);
  }
}

struct InkOfFile {
  bool read = false;
  int pages = 0;
  NoteInk::Counts asRead;
  NoteInk::Counts laidOut;
};

NoteInk::Counts CountPrintedPages(PrintedScore& score, int& pages) {
  NoteInk::Counts counts;
  NoteInk ink(score.Context());
  pages = score.CountPages();
  for (int page = 1; page <= pages; ++page) {
    score.BuildCountedPage(page);
    counts.Add(ink.Count(ink.PartsOfPage()));
  }
  return counts;
}

InkOfFile MeasureFile(const fs::path& file) {
  InkOfFile result;
  PrintedScore score;
  if (score.Read(file)) return result;
  result.read = true;
  result.asRead = CountPrintedPages(score, result.pages);
  score.AutoLayout();
  int pagesAfter = 0;
  result.laidOut = CountPrintedPages(score, pagesAfter);
  return result;
}

// The columns of the marks held at 0; the others are reported.
constexpr std::array<bool, 5> kMarksHeldAtZero{true, true, true, true, true};

void ExpectNoMarkOverInk(const NoteInk::OverInk& marks, const std::string& when) {
  const auto columns = marks.Columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!kMarksHeldAtZero[i]) continue;
    EXPECT_EQ(columns[i], 0) << when << ": " << NoteInk::kMarkNames[i]
                             << " over ink; first: " << marks.first[i];
  }
}

void ReportInk(const std::string& when, const std::string& collection, const NoteInk::Counts& c) {
  auto kinds = [](const NoteInk::OverHeads& over) {
    return fmt::format("signs {}, heads {}, dots {}, flags {}", over.signs, over.heads, over.dots,
                       over.flags);
  };
  std::string marks;
  const auto columns = c.marks.Columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    marks += fmt::format("{}{} {}", i == 0 ? "" : ", ", NoteInk::kMarkNames[i], columns[i]);
  }
  std::cout << collection << " " << when << ": over a head of their chord: " << kinds(c.inChords)
            << "; over a head at another tick: " << kinds(c.across)
            << "; heads in another stave's lines: " << c.headsOverOtherStaves
            << "; over heads, stems and syllables: " << marks << "\n";
}

class NoteInkCorpus : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  }
};

TEST_P(NoteInkCorpus, NoSignOrNoteInksOverAHeadOrAnotherStave) {
  NoteInk::Counts asRead;
  NoteInk::Counts laidOut;
  const std::string folder = GetParam() + "/";
  for (const std::string& name : DataMidiFiles()) {
    if (!name.starts_with(folder)) continue;
    SCOPED_TRACE(name);
    const InkOfFile file = MeasureFile(MidiDataDir() / name);
    if (!file.read) continue;
    EXPECT_EQ(file.asRead.inChords.signs, 0) << "as read: " << file.asRead.inChords.firstSign;
    EXPECT_EQ(file.laidOut.inChords.signs, 0) << "laid out: " << file.laidOut.inChords.firstSign;
    asRead.Add(file.asRead);
    laidOut.Add(file.laidOut);
  }
  ReportInk("as read", GetParam(), asRead);
  ReportInk("after Auto Layout", GetParam(), laidOut);
  ExpectNoInkOverAHead(asRead, "as read");
  ExpectNoInkOverAHead(laidOut, "after Auto Layout");
  ExpectNoMarkOverInk(asRead.marks, "as read");
  ExpectNoMarkOverInk(laidOut.marks, "after Auto Layout");
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(NoteInkCorpus);
INSTANTIATE_TEST_SUITE_P(Collections, NoteInkCorpus,
                         ::testing::ValuesIn(InkCollections(std::nullopt)),
                         [](const auto& info) { return DataFileCaseName(info.param); });
INSTANTIATE_TEST_SUITE_P(Midicvt, NoteInkCorpus, ::testing::ValuesIn(InkCollections(kInkMidicvt)),
                         [](const auto& info) { return DataFileCaseName(info.param); });
INSTANTIATE_TEST_SUITE_P(JazzSoft, NoteInkCorpus, ::testing::ValuesIn(InkCollections(kInkJazzSoft)),
                         [](const auto& info) { return DataFileCaseName(info.param); });

}  // namespace
}  // namespace qv::test
