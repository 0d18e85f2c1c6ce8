// Session: Go To a page the song does not have is refused with a message naming it, and the
// page shown stays as it was.
#include <string>
#include <thread>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

class GotoSession : public SessionTest {};

TEST_F(GotoSession, GotoAPagePastTheEndIsRefusedWithAMessage) {
  const auto song = TestData() / "midi" / "midly" / "Clementi.mid";
  const auto page = StartUntilPainted({song.string()});
  ASSERT_TRUE(page) << session.Where();
  const Image before = session.Display().Grab(*page);

  session.Step("Go To (Ctrl+G) page 12");
  session.Keys("ctrl+g");
  ASSERT_TRUE(session.AnswerDialogAfterTyping("p12", "Return")) << session.Where();
  session.Step("read the refusal");
  const auto refusal = session.AnswerDialog("Return");
  ASSERT_TRUE(refusal) << "Go To said nothing\n" << session.Where();
  EXPECT_NE(refusal->text.find("There is no page 12"), std::string::npos) << refusal->text;

  session.Step("look at the page shown");
  bool same = false;
  for (int attempt = 0; attempt < 20 && !same; ++attempt) {
    same = SamePage(session.Display().Grab(*page), before);
    if (!same) std::this_thread::sleep_for(250ms);
  }
  EXPECT_TRUE(same) << "the page shown changed";
  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace qv::test
