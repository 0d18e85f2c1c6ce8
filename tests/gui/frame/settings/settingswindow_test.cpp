// The settings and navigation commands in the real main window: the keys' commands move the
// page window and turn its pages, and Go To turns to the page typed in its dialog.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "gui/dlg/formdialog.h"
#include "gui/frame/commandidmap.h"
#include "gui/frame/qvframewindow.h"
#include "notifier/notifier.h"
#include "paths/testpaths.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/view/currenttoolproperties.h"
#include "support/modalanswers.h"
#include "support/runningframe.h"
#include "support/scripteddialogs.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A format-0 MIDI file of crotchets at 480 ticks each in 4/4, walking up and down an octave.
void WriteTune(const fs::path& path, int crotchets) {
  std::string track = {0x00, '\xff', 0x58, 0x04, 0x04, 0x02, 0x18, 0x08};
  for (int i = 0; i < crotchets; ++i) {
    // Runs through a cycle of sixteen notes: i = 0 to 7 gives keys 60 to 67, i = 8 gives 68, and i
    // = 9 to 15 falls from 67 to 61. At i = 16 it is back at 60.
    const char key = static_cast<char>(60 + (i % 16 < 8 ? i % 8 : 8 - i % 8));
    track += {0x00, '\x90', key, 0x64};
    track += {'\x83', 0x60, '\x80', key, 0x40};
  }
  track += {0x00, '\xff', 0x2f, 0x00};
  // High byte first, as MIDI files require. For 800 crotchets the length is 8 + 800 * 9 + 4 = 7212
  // bytes, so 00 00 1c 2c.
  const auto size = static_cast<std::uint32_t>(track.size());
  std::ofstream out{path, std::ios::binary};
  out << std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xe0", 14) << "MTrk"
      << static_cast<char>(size >> 24) << static_cast<char>(size >> 16)
      << static_cast<char>(size >> 8) << static_cast<char>(size) << track;
}

class SettingsWindowTest : public test::RunningFrameTest {
 protected:
  // The tune is written before Start opens it. Its 800 crotchets make 200 bars, enough for the
  // several pages the tests turn through. The size is set before the window is shown, so the
  // scroll ranges do not depend on the desktop.
  void SetUp() override {
    WriteTune(tune, 800);
    test::FrameStart start;
    start.song = tune;
    start.beforeShown = [](QVFrameWindow& window) { window.SetSize(800, 600); };
    Start(start);
  }
  // Sends the command as a menu event with its mapped wx id, then lets the window catch up before
  // the caller reads the page or scroll position. A failed ASSERT here leaves this helper but not
  // the test that called it.
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, gui::ToWxId(id));
    ASSERT_TRUE(frame->GetEventHandler()->ProcessEvent(event));
    Settle();
  }
  int VerticalScroll() const { return frame->GetPageWindow().GetScroller().Y().position; }

  fs::path tune = folder.path / "tune.mid";
  test::ModalAnswers answers;
};

constexpr int kPageUp = 527, kPageDown = 528, kGotoStart = 541, kGotoEnd = 542, kGoto = 540,
              kZoomPage = 515, kZoom100 = 663, kNextPage = 6075;

// Paging works in two stages: it scrolls while there is more of the page below, then turns. Full
// size in a small window makes sure there is something to scroll.
TEST_F(SettingsWindowTest, PageDownScrollsToTheBottomThenTurnsThePageAndPageUpComesBack) {
  Command(kZoom100);
  ASSERT_EQ(context->GetCurrentPage(), 1);
  int turns = 0;
  // The limit of 20 presses turns a command that does nothing into a failed check and not an
  // endless loop.
  for (int press = 0; press < 20 && context->GetCurrentPage() == 1; ++press) {
    const int before = VerticalScroll();
    Command(kPageDown);
    // Once the page has turned, the scroll position starts again from the top, so it is compared
    // only while page 1 is still shown.
    if (context->GetCurrentPage() == 1) {
      EXPECT_GT(VerticalScroll(), before);
    }
    ++turns;
  }
  ASSERT_EQ(context->GetCurrentPage(), 2) << "the page turns once the bottom is in view";
  EXPECT_EQ(VerticalScroll(), 0) << "the next page shows from its top";
  // The count includes the press that turned the page, so more than one means that at least one
  // press only scrolled.
  EXPECT_GT(turns, 1);
  Command(kPageUp);
  EXPECT_EQ(context->GetCurrentPage(), 1);
  EXPECT_GT(VerticalScroll(), 0) << "the previous page shows from its bottom";
}

// The end command stops at the last page it finds for the music, while the next-page command may
// go one beyond it.
TEST_F(SettingsWindowTest, EndAndStartGoToTheLastAndFirstPages) {
  Command(kGotoEnd);
  const int last = context->GetCurrentPage();
  EXPECT_GT(last, 1);
  Command(kNextPage);
  EXPECT_EQ(context->GetCurrentPage(), last + 1) << "next page does not look at the music";
  Command(kGotoStart);
  EXPECT_EQ(context->GetCurrentPage(), 1);
  EXPECT_EQ(VerticalScroll(), 0);
}

TEST_F(SettingsWindowTest, ZoomPageFitsThePageAndZoom100GoesBack) {
  Command(kZoom100);
  EXPECT_EQ(context->GetZoomScale(), 1.0);
  Command(kZoomPage);
  EXPECT_LT(context->GetZoomScale(), 1.0);
  // A range no larger than the visible part leaves nothing to scroll vertically.
  EXPECT_LE(frame->GetPageWindow().GetScroller().Y().range,
            frame->GetPageWindow().GetScroller().Y().page);
}

// The breve command sets the value directly to 7, and the cycle command then steps it down by one
// to 6.
TEST_F(SettingsWindowTest, NoteKeysStepTheNoteValue) {
  // The program object makes them.
  CurrentToolProperties properties(context.get(), &notifier);
  context->SetCurrentToolProperties(&properties);
  Command(cmd::NoteTypeBreve);  // B
  EXPECT_EQ(properties.noteType, 7);
  Command(cmd::CycleNoteType);  // N
  EXPECT_EQ(properties.noteType, 6);
  // The context keeps a plain pointer to a local object, so it is cleared before that object goes
  // out of scope.
  context->SetCurrentToolProperties(nullptr);
}

TEST_F(SettingsWindowTest, GoToTurnsToThePageTypedInItsDialog) {
  test::ScriptedDialogs goTo([](wxDialog& dialog) {
    auto& form = dynamic_cast<gui::FormDialog&>(dialog);
    // ChangeValue sets the text without sending a text event. The cast to a reference throws if
    // the control is of another type, so a changed form cannot go unnoticed.
    dynamic_cast<wxTextCtrl&>(*form.Control(3094)).ChangeValue("p3");
    // A form that refuses the text is closed with Cancel, so the dialog ends either way and the
    // page check below reports the failure.
    return form.Accept() ? wxID_OK : wxID_CANCEL;
  });
  Command(kGoto);
  EXPECT_EQ(goTo.dialogsRun, 1);
  EXPECT_EQ(context->GetCurrentPage(), 3);
}

}  // namespace
}  // namespace qv
