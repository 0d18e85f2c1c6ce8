#pragma once
// A session on the empty song's page that changes the stave size in the Layout dialog: the page
// grabbed as it is and once settled, and the close that shows the score file keeps the size.
#include "session/sessiontest.h"

namespace qv::test {

class StaveSizeSession : public SessionTest {
 protected:
  [[nodiscard]] Image Grab() { return session.Display().Grab(page_); }

  // The page once it has stopped changing.
  Image Settled() { return SettledGrab(page_); }

  // The stave size is kept in the score file: the song is edited, and closing asks.
  void ExpectEditedThenQuitWithoutSaving() {
    ASSERT_TRUE(session.WaitForTitle("edited")) << "the new stave size left the song unedited\n"
                                                << session.Where();
    session.Step("quit through File > Exit, answering No to the save question");
    session.Menu("f", "x");
    ASSERT_TRUE(session.AnswerDialog("alt+n")) << "no save question\n" << session.Where();
    ASSERT_TRUE(session.WaitForExit()) << session.Where();
  }

  ScreenRect page_;
};

}  // namespace qv::test
