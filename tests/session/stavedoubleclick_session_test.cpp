// Session: on the empty song a start gives, a double click with the pointer on the stave's
// lines, away from any object, opens Edit Stave, and one on the stave's title opens Stave
// Titles; each is left with Escape.
#include <string>

#include "session/sessiontest.h"
#include "support/session/staveonscreen.h"

namespace qv::test {
namespace {

TEST_F(SessionTest, DoubleClicksOnAStavesLinesAndTitleOpenTheirDialogs) {
  const auto page = StartUntilPainted({});
  ASSERT_TRUE(page) << session.Where();
  const auto stave = FindFirstStave(session.Display().Grab(*page));
  ASSERT_TRUE(stave && stave->barLines.size() >= 3) << "no stave with two bars on the page";
  const int gap = stave->Gap();
  struct Target {
    const char* what;
    int x;
    int y;
    const char* dialog;
  };
  // The title stands above the stave's start, its middle three gaps above the top line.
  const Target targets[] = {
      {"the middle line in the middle of bar 2", (stave->barLines[1] + stave->barLines[2]) / 2,
       stave->Middle(), "Edit Stave"},
      {"the middle of the stave's title", stave->barLines[0] + 4 * gap, stave->lines[0] - 3 * gap,
       "Stave Titles"},
  };
  for (const Target& target : targets) {
    session.Step(std::string("double-click ") + target.what);
    session.Display().Click(page->x + target.x, page->y + target.y);
    session.Display().Click(page->x + target.x, page->y + target.y);
    const auto dialog = session.WaitForDialog();
    ASSERT_TRUE(dialog) << "nothing opened\n" << session.Where();
    EXPECT_EQ(dialog->title, target.dialog);
    ASSERT_TRUE(session.AnswerDialog("Escape")) << session.Where();
  }
}

}  // namespace
}  // namespace qv::test
