// Session: the insertion marker placed with Go To and used with Space, as the user guide
// teaches: in the song a start gives, and in the song File > New gives after another one. Each
// Go To a bar and Space enters one note at that bar's first beat, and a second Space there
// adds no twin.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "session/sessiontest.h"
#include "session/writingsession.h"
#include "support/session/framebuttons.h"
#include "support/session/songnotes.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr Tick kGotoCrotchet = 240;
constexpr Tick kFourFourBar = 4 * kGotoCrotchet;  // the template's 4/4
constexpr int kGotoMiddleLine = 35;

class GotoSpaceSession : public SessionTest {
 protected:
  bool Start() {
    const auto page = StartUntilPainted({});
    if (!page) return false;
    page_ = *page;
    return true;
  }

  void ClickTool(int toolId) { ClickUntilCurrent(page_, ToolButtonCentre(page_, toolId), toolId); }

  void GotoBar(int bar) {
    session.Step("Go To (Ctrl+G) bar " + std::to_string(bar));
    session.Keys("ctrl+g");
    ASSERT_TRUE(session.AnswerDialogAfterTyping("b" + std::to_string(bar), "Return"))
        << session.Where();
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  }

  void Space() {
    session.Keys("space");
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  }

  // Ctrl+S, then the notes the saved file holds.
  std::vector<NoteAt> Saved(const fs::path& path) {
    session.Step("save with Ctrl+S and read the notes back");
    SaveByCtrlS(path);
    return SongNotes(path);
  }

  ScreenRect page_;
};

TEST_F(GotoSpaceSession, InTheSongAStartGivesGoToAndSpaceEnterAtTheBar) {
  const fs::path file = session.Home() / "first.qvw";
  ASSERT_TRUE(Start()) << session.Where();
  SaveAs(file);
  ClickTool(kNoteTool);
  GotoBar(5);
  session.Step("Space twice at bar 5");
  Space();
  Space();
  const std::vector<NoteAt> notes = Saved(file);
  EXPECT_EQ(notes, (std::vector<NoteAt>{{4 * kFourFourBar, kGotoMiddleLine + 6}}))
      << "one note, B4 on the middle line, at bar 5's first beat";
  ASSERT_TRUE(QuitByMenu()) << session.Where();
}

TEST_F(GotoSpaceSession, AfterFileNewTheMarkerStartsAtTheNewSongAndGoToMovesIt) {
  const fs::path first = session.Home() / "first.qvw";
  const fs::path second = session.Home() / "second.qvw";
  ASSERT_TRUE(Start()) << session.Where();
  SaveAs(first);
  ClickTool(kNoteTool);
  GotoBar(3);
  session.Step("Space and a step on in the first song");
  Space();
  session.Keys("Tab");
  session.Keys("Tab");
  ASSERT_EQ(Saved(first).size(), 1U) << session.Where();

  session.Step("File > New with the template the chooser offers");
  session.Keys("ctrl+n");
  const fs::path templateFile =
      ProgramSession::ProgramPath().parent_path() / "templates" / "qv.qvw";
  ASSERT_TRUE(session.AnswerFileDialog(templateFile)) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("Untitled")) << session.Where();
  SaveAs(second);
  session.Step("Space at the new song's start");
  ClickTool(kNoteTool);
  Space();
  GotoBar(2);
  session.Step("Space twice at bar 2");
  Space();
  Space();
  const std::vector<NoteAt> notes = Saved(second);
  EXPECT_EQ(notes,
            (std::vector<NoteAt>{{0, kGotoMiddleLine + 6}, {kFourFourBar, kGotoMiddleLine + 6}}))
      << "a note at the start and one at bar 2's first beat, no twin";
  ASSERT_TRUE(QuitByMenu()) << session.Where();
}

}  // namespace
}  // namespace qv::test
