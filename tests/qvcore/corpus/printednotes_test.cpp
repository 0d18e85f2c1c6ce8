// Every file of the MIDI test data printed headless (onto small images: the PDF's pages are
// the print corpus test's), as imported and again after Auto Layout with its dialog's default
// options: every note the song holds is drawn on a page, however many pages a system's staves
// take.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamidifiles.h"
#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "support/printedscore.h"

namespace qv::test {
namespace {

// A file is bounded by its work, not by the clock: no file of the data takes a tenth of this
// many pages, so a layout that runs away stops here and fails as past the page limit (a busy
// machine only makes the suite slower; a layout that never ends is named by the suite's
// time limit, after its case's start line).
constexpr int kPrintedNotesPageLimit = 5000;
// The files are shared out among this many suites, each a test with its own time limit.
constexpr std::size_t kPrintedNotesShares = 8;

std::vector<std::string> PrintedNotesShare(std::size_t share) {
  const std::vector<std::string> files = DataMidiFiles();
  std::vector<std::string> shared;
  for (std::size_t i = share; i < files.size(); i += kPrintedNotesShares) {
    shared.push_back(files[i]);
  }
  return shared;
}

// The pages are drawn this coarsely: what is drawn, not how, is counted.
constexpr int kPrintedNotesDpi = 12;

struct PrintedTwice {
  std::string refusal;
  PrintedScore::Figures imported;
  PrintedScore::Figures laidOut;
};

PrintedScore::Figures PrintAll(PrintedScore& score) {
  score.CountPages();
  score.PrintOnImages(kPrintedNotesDpi);
  return score.GetFigures();
}

PrintedTwice PrintBeforeAndAfterAutoLayout(const std::string& name) {
  PrintedScore score(kPrintedNotesPageLimit);
  PrintedTwice printed;
  if (const auto refused = score.Read(MidiDataDir() / name)) {
    printed.refusal = *refused;
    return printed;
  }
  printed.imported = PrintAll(score);
  score.AutoLayout();
  printed.laidOut = PrintAll(score);
  return printed;
}

void ExpectEveryNotePrinted(const PrintedScore::Figures& figures, const std::string& when) {
  EXPECT_FALSE(figures.pastPageLimit) << when;
  EXPECT_EQ(figures.notesPrinted, figures.notesHeld)
      << when << ": " << figures.notesHeld - figures.notesPrinted << " of the " << figures.notesHeld
      << " notes reach no page of " << figures.pages;
}

class PrintedNotesCorpus : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  }
};

TEST_P(PrintedNotesCorpus, EveryNoteReachesAPageBeforeAndAfterAutoLayout) {
  const PrintedTwice printed = PrintBeforeAndAfterAutoLayout(GetParam());
  if (!printed.refusal.empty()) GTEST_SKIP() << "the import refuses the file: " << printed.refusal;
  ExpectEveryNotePrinted(printed.imported, "as imported");
  ExpectEveryNotePrinted(printed.laidOut, "after Auto Layout");
}

std::string PrintedNotesCaseName(const ::testing::TestParamInfo<std::string>& info) {
  return DataFileCaseName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Share0, PrintedNotesCorpus, ::testing::ValuesIn(PrintedNotesShare(0)),
                         PrintedNotesCaseName);
INSTANTIATE_TEST_SUITE_P(Share1, PrintedNotesCorpus, ::testing::ValuesIn(PrintedNotesShare(1)),
                         PrintedNotesCaseName);
INSTANTIATE_TEST_SUITE_P(Share2, PrintedNotesCorpus, ::testing::ValuesIn(PrintedNotesShare(2)),
                         PrintedNotesCaseName);
INSTANTIATE_TEST_SUITE_P(Share3, PrintedNotesCorpus, ::testing::ValuesIn(PrintedNotesShare(3)),
                         PrintedNotesCaseName);
INSTANTIATE_TEST_SUITE_P(Share4, PrintedNotesCorpus, ::testing::ValuesIn(PrintedNotesShare(4)),
                         PrintedNotesCaseName);
INSTANTIATE_TEST_SUITE_P(Share5, PrintedNotesCorpus, ::testing::ValuesIn(PrintedNotesShare(5)),
                         PrintedNotesCaseName);
INSTANTIATE_TEST_SUITE_P(Share6, PrintedNotesCorpus, ::testing::ValuesIn(PrintedNotesShare(6)),
                         PrintedNotesCaseName);
INSTANTIATE_TEST_SUITE_P(Share7, PrintedNotesCorpus, ::testing::ValuesIn(PrintedNotesShare(7)),
                         PrintedNotesCaseName);
static_assert(kPrintedNotesShares == 8, "one instantiation per share");

}  // namespace
}  // namespace qv::test
