// Session: a step given while the program is busy waits until the work has ended. A menu chosen
// while Auto Layout of a whole concerto runs, its box up, opens once the box has closed: the
// keys, sent at once, would reach a program that lets only the box take input and be lost.
#include "session/sessiontest.h"

namespace qv::test {
namespace {

class BusyProgramSession : public SessionTest {};

TEST_F(BusyProgramSession, AMenuChosenWhileAutoLayoutRunsOpensOnceItsBoxHasClosed) {
  const auto song = TestData() / "midi" / "tonejs-midi" / "bartok" / "concerto_for_orchestra_1.mid";
  ASSERT_TRUE(StartUntilPainted({song.string()})) << session.Where();

  session.Step("Edit > Select All, Tools > Auto Layout with its default options");
  ASSERT_TRUE(session.Menu("e", "a")) << session.Where();
  ASSERT_TRUE(session.Menu("t", "a")) << session.Where();
  ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();
  ASSERT_TRUE(session.WaitForDialog()) << "no box while Auto Layout runs\n" << session.Where();

  session.Step("Edit > Deselect All while the Auto Layout box is up");
  EXPECT_TRUE(session.Menu("e", "d")) << session.Where();
  EXPECT_FALSE(session.WaitForDialog(0s)) << "the menu opened over the box\n" << session.Where();
  EXPECT_TRUE(session.WaitForTitle("edited")) << "Auto Layout changed nothing\n" << session.Where();
}

}  // namespace
}  // namespace qv::test
