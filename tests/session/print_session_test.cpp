// Session: the score printed to a PDF file through the print dialog: the PDF holds as many
// pages as the print job counts for the song.
#include <filesystem>
#include <regex>

#include "session/sessiontest.h"
#include "support/session/pdfdrawing.h"
#include "support/session/songnotes.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The page count pdfinfo reads from the file; -1 when it cannot.
int PdfPages(const fs::path& pdf) {
  const std::string output = PdfToolOutput("pdfinfo", pdf);
  std::smatch pages;
  if (!std::regex_search(output, pages, std::regex(R"(Pages:\s+(\d+))"))) return -1;
  return std::stoi(pages[1]);
}

TEST_F(SessionTest, PrintingToAPdfFileGivesThePagesOfTheSong) {
  const auto song = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  ASSERT_TRUE(StartUntilPainted({song.string()})) << session.Where();

  session.Step("print through Ctrl+P and the print dialog");
  session.Keys("ctrl+p");
  // Without a printer the dialog offers printing to a file, output.pdf in the home: Down
  // chooses it in the printer list, which has the keyboard, and Return prints.
  ASSERT_TRUE(session.WaitForDialog()) << session.Where();
  session.Display().Keys("Down");
  ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();
  ASSERT_TRUE(session.WaitUntil([this] { return !PdfFilesIn(session.Home()).empty(); }, 60s))
      << "no PDF was written\n"
      << session.Where();

  session.Step("count the PDF's pages");
  const auto pdfs = PdfFilesIn(session.Home());
  ASSERT_TRUE(session.WaitUntil([&pdfs] { return IsWholePdf(pdfs.front()); }, 60s))
      << pdfs.front() << " was not finished";
  EXPECT_EQ(PdfPages(pdfs.front()), PrintedPageCount(song));
  ASSERT_TRUE(QuitByMenu()) << session.Where();
}

}  // namespace
}  // namespace qv::test
