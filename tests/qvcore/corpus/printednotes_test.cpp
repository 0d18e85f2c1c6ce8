// Every file of the MIDI test data printed headless, as imported and again after Auto Layout
// with its dialog's default options: every note the song holds is drawn on a page, however
// many pages a system's staves take, and the PDF has the pages the print job counts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "datamidifiles.h"
#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "support/pdfpages.h"
#include "support/printedscore.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kPrintedNotesFileLimit{40};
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

// One print of the song: the job's figures and the pages of its PDF.
struct PrintedNotes {
  PrintedScore::Figures figures;
  int pdfPages = 0;
};

struct PrintedTwice {
  std::string refusal;
  PrintedNotes imported;
  PrintedNotes laidOut;
};

PrintedNotes PrintAll(PrintedScore& score, const fs::path& pdf) {
  score.CountPages();
  score.Print(pdf, std::nullopt);
  return {score.GetFigures(), PdfPageCount(pdf)};
}

PrintedTwice PrintBeforeAndAfterAutoLayout(const std::string& name) {
  const fs::path pdf = fs::temp_directory_path() / ("printed-notes-" + std::to_string(::getpid()) +
                                                    "-" + DataFileCaseName(name) + ".pdf");
  // No page limit: every page of the longest file is printed.
  PrintedScore score(1 << 20);
  PrintedTwice printed;
  if (const auto refused = score.Read(MidiDataDir() / name)) {
    printed.refusal = *refused;
    return printed;
  }
  printed.imported = PrintAll(score, pdf);
  score.AutoLayout();
  printed.laidOut = PrintAll(score, pdf);
  fs::remove(pdf);
  return printed;
}

// A file that runs past the limit ends the whole run with its name: its thread cannot be stopped.
PrintedTwice PrintNotesWithinLimit(const std::string& name) {
  auto run = std::async(std::launch::async, PrintBeforeAndAfterAutoLayout, name);
  if (run.wait_for(kPrintedNotesFileLimit) == std::future_status::timeout) {
    std::cerr << "over " << kPrintedNotesFileLimit.count() << " s: " << name << std::endl;
    std::abort();
  }
  return run.get();
}

void ExpectEveryNotePrinted(const PrintedNotes& printed, const std::string& when) {
  const auto& figures = printed.figures;
  EXPECT_FALSE(figures.pastPageLimit) << when;
  EXPECT_EQ(figures.notesPrinted, figures.notesHeld)
      << when << ": " << figures.notesHeld - figures.notesPrinted << " of the " << figures.notesHeld
      << " notes reach no page of " << figures.pages;
  EXPECT_EQ(printed.pdfPages, figures.pages) << when;
}

class PrintedNotesCorpus : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  }
};

TEST_P(PrintedNotesCorpus, EveryNoteReachesAPageBeforeAndAfterAutoLayout) {
  const PrintedTwice printed = PrintNotesWithinLimit(GetParam());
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
