// The bars in the running main window: the tool bar following the Tools menu, and a play
// started from the player bar on a fake MIDI device, followed by the position bar, the readout
// and the page window's tracker, and stopped in time when the window closes.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <chrono>

#include "gui/frame/qvframewindow.h"
#include "gui/palettes/iconwindow.h"
#include "gui/palettes/playbar.h"
#include "gui/palettes/playwindow.h"
#include "gui/palettes/qvreadoutwindow.h"
#include "gui/palettes/recordwindow.h"
#include "gui/palettes/zeltbitbutton.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/model/iplaymarkers.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/palettes/playwindowcontroller.h"
#include "qvcore/playback/iplaywindowmodel.h"
#include "qvcore/view/pagewindowstate.h"
#include "support/generatedmidi.h"
#include "support/runningframe.h"
#include "support/scripteddialogs.h"

namespace qv::test {
namespace {

using Clock = std::chrono::steady_clock;

class BarsInFrameTest : public RunningFrameTest {
 protected:
  void Start() { RunningFrameTest::Start(MidiFile("quavers.mid", QuaverFile(64))); }
  void Click(wxWindow& window, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    window.ProcessWindowEvent(click);
  }
};

TEST_F(BarsInFrameTest, TheToolBarFollowsToolsChosenFromTheMenu) {
  Start();
  const auto& buttons = frame->GetIconWindow().GetButtons();
  EXPECT_EQ(buttons[4]->GetState(), 1);  // the pointer tool from the start
  ASSERT_TRUE(frame->GetCommandLayer()->GetCommands().Run(cmd::LyricTool));
  EXPECT_EQ(buttons[4]->GetState(), 0);
  EXPECT_EQ(buttons[10]->GetState(), 1);
  // The beam button twice: the beam tool, then the inverted beam with its alternate picture.
  Click(frame->GetIconWindow(), 2015);
  Click(frame->GetIconWindow(), 2015);
  EXPECT_EQ(context->GetCurrentTool()->GetToolId(), 11);
  EXPECT_EQ(buttons[6]->GetState(), 2);
  EXPECT_EQ(buttons[6]->BitmapForState(), 5005);
  EXPECT_EQ(buttons[10]->GetState(), 0);
}

TEST_F(BarsInFrameTest, PlayFromThePlayerBarMovesThePositionAndClosingStopsInTime) {
  Start();
  gui::PlayWindow& player = frame->GetPlayWindow();
  IPlayWindowModel& model = player.GetModel();
  Click(player, kPlayButton);
  ASSERT_TRUE(model.IsPlaying());
  EXPECT_EQ(player.GetButton(kPlayButton)->GetState(), 1);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (player.GetPositionBar()->GetThumbPosition() == 0 && Clock::now() < deadline) Settle(1);
  Settle(5);
  EXPECT_GT(player.GetPositionBar()->GetThumbPosition(), 0);
  EXPECT_NE(player.GetReadout()->GetValue(), "");
  EXPECT_GT(frame->GetPageWindow().GetState().trackerPos.tick, 0);  // the tracker moved too
  const auto started = Clock::now();
  EXPECT_TRUE(player.CanClose(std::chrono::seconds(2)));
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(2));
  EXPECT_FALSE(model.IsPlaying());
  Settle();
  EXPECT_EQ(player.GetButton(kPlayButton)->GetState(), 0);
}

// Dragging a record marker on the strip sets both markers in one undo step, through the
// frame's guard like every other action.
TEST_F(BarsInFrameTest, TheRecordStripSetsTheRangeAsOneUndoStep) {
  Start();
  gui::RecordWindow& strip = *frame->GetPlayWindow().GetRecordWindow();
  const auto mouse = [&strip](wxEventType type, int x) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, 5));
    event.SetEventObject(&strip);
    strip.ProcessWindowEvent(event);
  };
  const int margin = strip.GetStrip().Margin();
  mouse(wxEVT_LEFT_DOWN, margin);
  mouse(wxEVT_MOTION, margin + 100);
  mouse(wxEVT_LEFT_UP, margin + 100);
  const IPlayMarkers& markers = context->GetSong()->GetPlayMarkers();
  ASSERT_GT(markers.GetRecordToTick(), 0);
  IUndo& undo = context->GetUndoManager()->GetUndo();
  EXPECT_EQ(undo.GetUndoName(), "Set Record Range");
  ASSERT_TRUE(frame->GetCommandLayer()->GetCommands().Run(cmd::Undo));
  EXPECT_EQ(markers.GetRecordFromTick(), kNoTick);
  EXPECT_EQ(markers.GetRecordToTick(), kNoTick);
  EXPECT_TRUE(messageBox.shown.empty());
}

// The output fails to open: the player bar's box waits in the queue while the window closes,
// and shows nothing once it is gone.
TEST_F(BarsInFrameTest, ABoxQueuedForThePlayerBarIsDroppedWhenTheWindowHasClosed) {
  Start();
  ScriptedDialogs answers([](wxDialog&) { return wxID_CANCEL; });
  system->FailOpen(0, midi::MidiResult::NoDriver);
  Click(frame->GetPlayWindow(), kPlayButton);
  ASSERT_GT(dispatcher.Pending(), 0u);
  ASSERT_TRUE(frame->Close(true));
  frame = nullptr;
  wxTheApp->ProcessIdle();  // deletes the closed window
  ASSERT_TRUE(wxTopLevelWindows.empty());
  dispatcher.RunPending();
  EXPECT_TRUE(answers.messages.empty());
}

}  // namespace
}  // namespace qv::test
