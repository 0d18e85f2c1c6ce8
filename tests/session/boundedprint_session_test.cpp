// Session: printing is bounded by what the pages hold, and a termination signal ends the
// program in time even while the window thread prints or lays out pages. The fuzz corpus's
// texts44.qvw is a song of one note whose text record names page 25972: the print job drew that
// many pages, over a minute, and a signal meanwhile waited for all of them.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "session/sessiontest.h"
#include "support/session/pdfdrawing.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The bound the program keeps: its first page printed, or its end after a signal, within it.
constexpr auto kBound = 2s;

// The page count pdfinfo reads from the file; -1 when it cannot.
int PdfPageCount(const fs::path& pdf) {
  const std::string output = PdfToolOutput("pdfinfo", pdf);
  std::smatch pages;
  if (!std::regex_search(output, pages, std::regex(R"(Pages:\s+(\d+))"))) return -1;
  return std::stoi(pages[1]);
}

fs::path TextsOnAFarPage() { return SourceDir() / "fuzz" / "corpus" / "qvwload" / "texts44.qvw"; }

class BoundedPrintSession : public SessionTest {
 protected:
  // Starts with the file, its report answered, and with the page limit given.
  void StartWithPageLimit(int limit) {
    const fs::path settings = session.Home() / "settings.toml";
    std::ofstream(settings, std::ios::binary)
        << "[Configure]\nVersionNumberOfLastRun = '4.0.192.0'\n[Limits]\nMaxNoOfPages = " << limit
        << "\n";
    ASSERT_TRUE(StartUntilPainted({"--config", settings.string(), TextsOnAFarPage().string()}))
        << session.Where();
  }

  // SIGTERM sent now ends the program within the bound, by the signal, the song looked at
  // before the end.
  void ExpectSigtermEndsTheProgram() {
    const std::size_t mark = session.LogMark();
    ASSERT_EQ(::kill(session.Pid(), SIGTERM), 0);
    const auto code = session.WaitForExit(kBound);
    ASSERT_TRUE(code) << "the program did not end in time\n" << session.Where();
    EXPECT_EQ(*code, 128 + SIGTERM);
    const std::string ended =
        loglines::LogLinePattern(loglines::kEndedWithNothingToKeep, {std::to_string(SIGTERM)});
    EXPECT_TRUE(session.WaitForLog(std::regex(ended), 0s, mark))
        << "the song was not looked at before the end\n"
        << session.Log().substr(mark);
  }

  // Ctrl+P, the PDF printer chosen in the print dialog, and OK.
  void PrintToPdf(const std::string& step) {
    session.Step(step);
    session.Keys("ctrl+p");
    ASSERT_TRUE(session.WaitForDialog()) << session.Where();
    session.Display().Keys("Down");
    ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();
  }
};

TEST_F(BoundedPrintSession, TheSongOfOneNotePrintsItsOnePageAtOnce) {
  StartWithPageLimit(199);
  ASSERT_NO_FATAL_FAILURE(PrintToPdf("print through Ctrl+P to a PDF file"));
  const auto whole = [this] {
    const auto pdfs = PdfFilesIn(session.Home());
    return !pdfs.empty() && IsWholePdf(pdfs.front());
  };
  ASSERT_TRUE(session.WaitUntil(whole, kBound)) << "no whole PDF in time\n" << session.Where();
  EXPECT_EQ(PdfPageCount(PdfFilesIn(session.Home()).front()), 1);
  ASSERT_TRUE(QuitByMenu()) << session.Where();
}

// With a page limit above the text's page the job prints every page up to it: a minute's
// work. The signal that comes meanwhile ends the program, the song looked at as at any other
// end by a signal.
TEST_F(BoundedPrintSession, ASignalWhileThePagesPrintEndsTheProgram) {
  StartWithPageLimit(30000);
  ASSERT_NO_FATAL_FAILURE(PrintToPdf("print all 25972 pages through Ctrl+P to a PDF file"));

  session.Step("send SIGTERM as the pages print");
  ExpectSigtermEndsTheProgram();
}

// Going to the last page, 25972, lays every page before it out on the window thread, with no
// loop running beside the work: the signal is served from inside it.
TEST_F(BoundedPrintSession, ASignalWhileTheWindowLaysOutPagesEndsTheProgram) {
  StartWithPageLimit(30000);
  session.Step("go to the last page through Ctrl+End");
  ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  session.Keys("ctrl+End");
  ASSERT_FALSE(session.TakesEverythingSent(1s)) << "the pages were laid out at once";

  session.Step("send SIGTERM while the pages are laid out");
  ExpectSigtermEndsTheProgram();
}

}  // namespace
}  // namespace qv::test
