// Session: ordinary work on a real file (open, select with the mouse, move it over the page,
// play and stop, turn the page, quantise, undo and redo) leaves no line at error level in the log:
// an error line means a real error.
#include <sstream>
#include <string>
#include <vector>

#include "session/sessiontest.h"
#include "support/session/staveonscreen.h"

namespace qv::test {
namespace {

// Drives the program through one run by mouse, keys and menus, then passes its log through
// ErrorLines. The log is read after the program has quit, so lines written while closing count
// too. The steps before it mostly produce activity, and the verdict rests on the filtered lines.
class ErrorLogSession : public SessionTest {};

// Matches the level as a bracketed field between two others, so a message that merely contains the
// word "error" under another level is not counted.
std::vector<std::string> ErrorLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find("] [error] [") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST_F(ErrorLogSession, OrdinaryWorkOnARealFileLogsNoErrors) {
  const auto song = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  const auto page = StartUntilPainted({song.string()});
  ASSERT_TRUE(page) << session.Where();

  session.Step("select the notes of the first bar by dragging a box around them");
  const auto stave = FindFirstStave(session.Display().Grab(*page));
  ASSERT_TRUE(stave) << session.Where();
  const int gap = stave->Gap();
  // The box is relative to the page's width: on a page 1000 pixels wide it runs from x 280 to 450.
  session.Display().Drag(page->x + page->width * 28 / 100, page->y + stave->lines[0] - 5 * gap,
                         page->x + page->width * 45 / 100, page->y + stave->lines[4] + 2 * gap);

  session.Step("move the mouse down the page, over the staves and the gaps between them");
  for (int y = page->y + 4; y < page->y + page->height; y += 12)
    session.Display().MoveTo(page->x + page->width / 2, y);

  session.Step("play (Ctrl+L) until the tracker moves, then stop (Ctrl+L again)");
  // Taken before playing starts, as the picture that the tracker's appearance is measured against.
  const Image still = session.Display().Grab(*page);
  session.Keys("ctrl+l");
  // An expectation, not an assertion, so the second Ctrl+L is still sent when no tracker shows.
  EXPECT_TRUE(session.WaitUntil(
      [&] {
        return Compare(session.Display().Grab(*page), still, kChannelTolerance).differing > 0;
      },
      10s))
      << "no tracker appeared\n"
      << session.Where();
  session.Keys("ctrl+l");

  session.Step("turn to the next page and back (Page Down, Page Up)");
  session.Keys("Next");
  session.Keys("Prior");

  session.Step("quantise the selection to quavers (Tools > Quantise), undo and redo it");
  session.Menu("t", "q");
  ASSERT_TRUE(session.AnswerDialogAfterTyping("Quaver", "Return")) << session.Where();
  session.Keys("ctrl+z");
  session.Keys("ctrl+y");

  ASSERT_TRUE(QuitByMenu()) << session.Where();
  const std::vector<std::string> errors = ErrorLines(session.Log());
  // Printed in full because the expectation below reports only their number.
  for (const std::string& line : errors) std::cout << "  " << line << "\n";
  EXPECT_TRUE(errors.empty()) << errors.size() << " error lines";
}

}  // namespace
}  // namespace qv::test
