// Every file of the shared MIDI test data that the import accepts is laid out for the printer
// and drawn page by page into a PDF, each file within a time limit, with as many PDF pages as
// the page details count. Prints the files refused and the median and slowest times.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "datamidifiles.h"
#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/foundation/notedurationnames.h"
#include "support/pdfpages.h"
#include "support/printedscore.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// 20 s a file; sanitizer builds, several times slower, give a longer limit through
// QV_CORPUS_FILE_SECONDS.
std::chrono::seconds FileLimit() {
  const char* text = std::getenv("QV_CORPUS_FILE_SECONDS");
  int seconds = 0;
  if (text != nullptr) std::from_chars(text, text + std::strlen(text), seconds);
  return std::chrono::seconds(seconds > 0 ? seconds : 20);
}

// The collections of the test data, one test case each so that each has its own time limit.
std::vector<std::string> Collections() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(MidiDataDir())) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<fs::path> MidiFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const auto extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".mid" || extension == ".midi" ||
                                    extension == ".rmi" || extension == ".kar")) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct PrintOutcome {
  std::string refusal;
  PrintedScore::Figures figures;
  int pdfPages = 0;
};

PrintOutcome PrintFile(const fs::path& file, const fs::path& pdf) {
  PrintedScore score;
  PrintOutcome outcome;
  if (const auto refused = score.Read(file)) {
    outcome.refusal = *refused;
    return outcome;
  }
  score.CountPages();
  score.Print(pdf, std::nullopt);
  outcome.figures = score.GetFigures();
  outcome.pdfPages = PdfPageCount(pdf);
  return outcome;
}

// A file that runs past the limit ends the whole run with its name: its thread cannot be stopped.
PrintOutcome PrintWithinLimit(const fs::path& file, const fs::path& pdf) {
  auto run = std::async(std::launch::async, PrintFile, file, pdf);
  const auto limit = FileLimit();
  if (run.wait_for(limit) == std::future_status::timeout) {
    std::cerr << "over " << limit.count() << " s: " << file << std::endl;
    std::abort();
  }
  return run.get();
}

class PrintCorpus : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        gdi::FontSystem::Instance().AddPrivateFontDir(qv::test::ShippedFonts()).has_value());
  }
};

TEST_P(PrintCorpus, EveryAcceptedFilePrintsItsPages) {
  const fs::path pdf = fs::temp_directory_path() /
                       ("corpus-" + std::to_string(::getpid()) + "-" + GetParam() + ".pdf");
  std::vector<double> times;
  double slowest = 0;
  std::string slowestFile;
  for (const auto& file : MidiFiles(MidiDataDir() / GetParam())) {
    const std::string name = fs::relative(file, MidiDataDir()).string();
    SCOPED_TRACE(name);
    const PrintOutcome outcome = PrintWithinLimit(file, pdf);
    if (!outcome.refusal.empty()) {
      std::cout << "  refused: " << name << ": " << outcome.refusal << "\n";
      continue;
    }
    const auto& figures = outcome.figures;
    EXPECT_GE(figures.pages, 1);
    EXPECT_EQ(outcome.pdfPages, figures.pages);
    const double ms = figures.readMs + figures.layoutMs + figures.drawMs;
    times.push_back(ms);
    if (ms > slowest) {
      slowest = ms;
      slowestFile = fmt::format("{} ({} bytes, {} notes, {} pages)", name, fs::file_size(file),
                                figures.notes, figures.pages);
    }
  }
  fs::remove(pdf);
  if (times.empty()) GTEST_SKIP() << "no file of " << GetParam() << " was accepted";
  std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
  std::cout << GetParam() << ": " << times.size() << " files printed; median "
            << times[times.size() / 2] << " ms; slowest " << slowest << " ms: " << slowestFile
            << "\n";
}

TEST(PrintedScoreTest, ReadsAtTheConfiguredCrotchet) {
  PrintedScore score;
  EXPECT_EQ(score.Context().GetCrotchetDuration(), 240);
  ASSERT_NE(score.Context().GetNoteDurationNames(), nullptr);
  EXPECT_EQ(score.Context().GetNoteDurationNames()->DurationOfName("Crotchet"), 240);
  EXPECT_EQ(score.Context().GetSong()->GetCrotchetDuration(), 240);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PrintCorpus);
INSTANTIATE_TEST_SUITE_P(Collections, PrintCorpus, ::testing::ValuesIn(Collections()),
                         [](const auto& info) { return DataFileCaseName(info.param); });

}  // namespace
}  // namespace qv::test
