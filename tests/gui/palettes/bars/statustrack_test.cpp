// The status line names the current track by the name it has now: after Edit Track renames it,
// and after that edit is undone and redone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/frame/qvframewindow.h"
#include "gui/palettes/statuswindow.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/track.h"
#include "qvcore/view/viewsignals.h"
#include "support/generatedmidi.h"
#include "support/runningframe.h"

namespace qv::test {
namespace {

class StatusTrackName : public RunningFrameTest {
 protected:
  bool Run(int command) { return frame->GetCommandLayer()->GetCommands().Run(command); }
  std::string Shown() {
    Settle();
    return frame->GetStatusLine().GetTrackText();
  }
};

TEST_F(StatusTrackName, ARenamedCurrentTrackShowsItsNameThroughUndoAndRedo) {
  Start(MidiFile("quavers.mid", QuaverFile(16)), "[Preferences]\nUseTemplates = false\n");
  const auto song = context->GetSong();
  const auto track = song->GetCurrentTrack().lock();
  ASSERT_NE(track, nullptr);
  const std::string before = track->GetName();
  ASSERT_NE(before, "Tenor");
  ASSERT_EQ(Shown(), before);
  // As Edit Track renames: one operation, then the signal that the track list changed.
  song->StartNewOperation("Edit Track", kUndoableOperation);
  track->SetName("Tenor");
  notifier.Notify(view::kTracksChanged);
  EXPECT_EQ(Shown(), "Tenor");
  ASSERT_TRUE(Run(cmd::Undo));
  EXPECT_EQ(Shown(), before);
  ASSERT_TRUE(Run(cmd::Redo));
  EXPECT_EQ(Shown(), "Tenor");
}

}  // namespace
}  // namespace qv::test
