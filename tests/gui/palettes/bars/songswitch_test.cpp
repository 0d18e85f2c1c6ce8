// The bars after another file is opened or a new song is made: the readout, the ruler and the
// status line show the new song, never the values of the one shown before.
#include <gtest/gtest.h>

#include "gui/frame/qvframewindow.h"
#include "gui/palettes/playwindow.h"
#include "gui/palettes/qvreadoutwindow.h"
#include "gui/palettes/statuswindow.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/io/filehandler.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/view/viewsignals.h"
#include "support/generatedmidi.h"
#include "support/runningframe.h"

namespace qv::test {
namespace {

constexpr Tick kCrotchet = 240;  // the context's, whatever the file's division

class SongSwitchBars : public RunningFrameTest {
 protected:
  // A long song, shown late in its first page with the mouse over its first stave.
  void StartLate() {
    Start(MidiFile("long.mid", QuaverFile(1024)), "[Preferences]\nUseTemplates = false\n");
    ShowLate();
  }
  void ShowLate() {
    const Tick late = 6 * 4 * kCrotchet;
    frame->GetPlayWindow().ShowPlayTick(late);
    const auto stave = context->GetSong()->GetStaves().front();
    notifier.Notify(view::kCursorLocation,
                    CursorLocation(late, context->GetLayout().GetCurrentRuler(), stave, 35));
    Settle();
    context->GetLayout().SetCurrentRuler(context->GetLayout().GetRulers().back());
    ASSERT_EQ(Readout(), "7:1:0");
    ASSERT_EQ(frame->GetStatusLine().GetBeatText(), "7:1:0");
    ASSERT_EQ(frame->GetStatusLine().GetStaveText(), stave->GetName());
    ASSERT_GT(CurrentRulerStart(), 0);
  }
  std::string Readout() { return frame->GetPlayWindow().GetReadout()->GetValue().utf8_string(); }
  Tick CurrentRulerStart() {
    const auto ruler = context->GetLayout().GetCurrentRuler();
    return ruler ? ruler->GetStartTick() : kNoTick;
  }
  // The song's start, the first system of its first page (none without staves), its own track
  // and no place under the mouse.
  void ExpectTheNewSongShown(const std::string& track, Tick rulerStart) {
    Settle();
    EXPECT_EQ(Readout(), "1:1:0");
    EXPECT_EQ(CurrentRulerStart(), rulerStart);
    const gui::StatusWindow& status = frame->GetStatusLine();
    EXPECT_EQ(status.GetTrackText(), track);
    EXPECT_EQ(status.GetStaveText(), "");
    EXPECT_EQ(status.GetBeatText(), "");
    EXPECT_EQ(status.GetPitchText(), "");
  }
};

TEST_F(SongSwitchBars, AFileOpenedShowsItsOwnStartRulerAndTrack) {
  StartLate();
  const auto other = MidiFile("other.mid", QuaverFile(512));
  ASSERT_TRUE(frame->GetFileHandler().Open(other, FilterList::Type::Default, false, false));
  ExpectTheNewSongShown(context->GetSong()->GetTracks().front()->GetName(), 0);
  // A file without a track: no name is left from the song before.
  ShowLate();
  const auto empty = MidiFile("empty.mid", MidiFileOf(1, {{0x00, 0xFF, 0x2F, 0x00}}, 480));
  ASSERT_TRUE(frame->GetFileHandler().Open(empty, FilterList::Type::Default, false, false));
  ExpectTheNewSongShown("", kNoTick);
}

TEST_F(SongSwitchBars, ANewSongShowsItsOwnStartRulerAndTrack) {
  StartLate();
  ASSERT_TRUE(frame->GetCommandLayer()->GetCommands().Run(cmd::FileNew));
  const auto track = context->GetSong()->GetCurrentTrack().lock();
  ExpectTheNewSongShown(track ? track->GetName() : "", 0);
}

// A tick of the last play came after its end: the end of that song must not stop the tracker
// in a longer song opened next.
TEST_F(SongSwitchBars, ThePageFollowsALongSongOpenedAfterAShortOne) {
  Start(MidiFile("short.mid", QuaverFile(64)), "[Preferences]\nUseTemplates = false\n");
  const auto tick = [this](Tick at, bool finished) {
    notifier.Notify(finished ? "Play.Finish" : "Play.Tick", std::to_string(at));
    dispatcher.RunPending();
  };
  tick(kCrotchet, false);
  tick(kCrotchet, true);
  tick(2 * kCrotchet, false);
  const auto longSong = MidiFile("long.mid", QuaverFile(1024));
  ASSERT_TRUE(frame->GetFileHandler().Open(longSong, FilterList::Type::Default, false, false));
  Settle();
  const Tick bar20 = 19 * 4 * kCrotchet;
  tick(bar20, false);
  EXPECT_EQ(frame->GetPageWindow().GetState().trackerPos.tick, bar20);
  EXPECT_GT(context->GetCurrentPage(), 1);
}

}  // namespace
}  // namespace qv::test
