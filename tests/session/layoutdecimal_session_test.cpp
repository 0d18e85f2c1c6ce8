// Session: a decimal typed into the Layout dialog's stave size (Settings > Layout) is the whole
// step its label shows: OK takes it without a refusal and the staves are drawn at that size.
#include <algorithm>
#include <thread>

#include "session/stavesizesession.h"
#include "support/session/staveonscreen.h"

namespace qv::test {
namespace {

class LayoutDecimalSession : public StaveSizeSession {};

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

  ExpectEditedThenQuitWithoutSaving();
}

}  // namespace
}  // namespace qv::test
