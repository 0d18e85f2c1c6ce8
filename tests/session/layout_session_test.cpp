// Session: a larger stave size typed into the Layout dialog (Settings > Layout) lays the page
// out again at once: the stave lines stand wider apart and the page shows fewer bars; the score
// file keeps the stave size, so the song is edited and closing asks.
#include <thread>

#include "session/stavesizesession.h"
#include "support/session/staveonscreen.h"

namespace qv::test {
namespace {

class LayoutSession : public StaveSizeSession {};

TEST_F(LayoutSession, ALargerStaveSizeLaysThePageOutAgain) {
  const auto page = StartUntilPainted({});
  ASSERT_TRUE(page) << session.Where();
  page_ = *page;
  const Image before = Settled();
  const auto stave = FindFirstStave(before);
  ASSERT_TRUE(stave) << "no stave on the empty song's page\n" << session.Where();

  session.Step("stave size 4 in the Layout dialog (Settings > Layout)");
  session.Menu("s", "l");
  ASSERT_TRUE(session.AnswerDialogAfterTyping("4", "Return")) << session.Where();
  ASSERT_TRUE(session.WaitUntil(
      [&] { return Compare(Grab(), before, kChannelTolerance).differing > 1000; }, 10s))
      << "the page was not laid out again\n"
      << session.Where();
  const auto larger = FindFirstStave(Settled());
  ASSERT_TRUE(larger) << session.Where();
  EXPECT_GT(larger->Gap(), stave->Gap()) << "the stave lines stand no wider apart";
  EXPECT_LT(larger->barLines.size(), stave->barLines.size())
      << "the wider staves hold as many bars";

  ExpectEditedThenQuitWithoutSaving();
}

}  // namespace
}  // namespace qv::test
