// Session: a decimal typed into the Layout dialog's stave size (Settings > Layout) is the whole
// step its label shows: OK takes it without a refusal and the staves are drawn at that size.
#include <algorithm>
#include <thread>

#include "session/sessiontest.h"
#include "support/session/staveonscreen.h"

namespace qv::test {
namespace {

class LayoutDecimalSession : public SessionTest {
 protected:
  [[nodiscard]] Image Grab() { return session.Display().Grab(page_); }

  // The page once it has stopped changing.
  Image Settled() { return SettledGrab(page_); }

  ScreenRect page_;
};

TEST_F(LayoutDecimalSession, ADecimalStaveSizeIsTakenAsTheStepItsLabelShows) {
  const auto page = StartUntilPainted({});
  ASSERT_TRUE(page) << session.Where();
  page_ = *page;
  const Image before = Settled();
  const auto stave = FindFirstStave(before);
  ASSERT_TRUE(stave) << "no stave on the empty song's page\n" << session.Where();

  session.Step("stave size 1.5 in the Layout dialog (Settings > Layout), then OK by Return");
  session.Menu("s", "l");
  ASSERT_TRUE(session.AnswerDialogAfterTyping("1.5", "Return")) << session.Where();
  const auto& answered = session.Answered();
  EXPECT_TRUE(std::none_of(answered.begin(), answered.end(), [](const AnsweredDialog& dialog) {
    return dialog.text.find("is not a number") != std::string::npos;
  })) << "the typed stave size was refused";
  ASSERT_TRUE(session.WaitUntil(
      [&] { return Compare(Grab(), before, kChannelTolerance).differing > 1000; }, 10s))
      << "the page was not laid out again\n"
      << session.Where();
  const auto smaller = FindFirstStave(Settled());
  ASSERT_TRUE(smaller) << session.Where();
  // Stave size 1 is a line gap of 75 page units, three quarters of the default 100.
  EXPECT_LT(smaller->Gap(), stave->Gap()) << "the stave lines stand no closer";

  // The stave size is kept in the score file: the song is edited, and closing asks.
  ASSERT_TRUE(session.WaitForTitle("edited")) << "the new stave size left the song unedited\n"
                                              << session.Where();
  session.Step("quit through File > Exit, answering No to the save question");
  session.Menu("f", "x");
  ASSERT_TRUE(session.AnswerDialog("alt+n")) << "no save question\n" << session.Where();
  ASSERT_TRUE(session.WaitForExit(20s)) << session.Where();
}

}  // namespace
}  // namespace qv::test
