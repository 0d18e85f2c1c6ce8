// The running main window shows the position the user asked for: Rewind after a play puts the
// player bar's readout back at the start, and a short song opened while a later page of a long
// one is shown opens on a page that holds its music.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <chrono>

#include "gui/frame/qvframewindow.h"
#include "gui/palettes/playwindow.h"
#include "gui/palettes/qvreadoutwindow.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/io/filehandler.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/palettes/playwindowcontroller.h"
#include "qvcore/playback/iplaywindowmodel.h"
#include "qvcore/services/outputdevicetype.h"
#include "support/generatedmidi.h"
#include "support/runningframe.h"

namespace qv::test {
namespace {

using Clock = std::chrono::steady_clock;

class PositionShownTest : public RunningFrameTest {};

TEST_F(PositionShownTest, RewindAfterAPlayShowsTheStartInTheReadout) {
  Start(MidiFile("quavers.mid", QuaverFile(64)));
  gui::PlayWindow& player = frame->GetPlayWindow();
  IPlayWindowModel& model = player.GetModel();
  ASSERT_TRUE(model.PlayAll(kNoTick, kNoTick));
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  const auto readout = [&] { return player.GetReadout()->GetValue().utf8_string(); };
  while ((readout().empty() || readout() == "1:1:0") && Clock::now() < deadline) Settle(1);
  ASSERT_NE(readout(), "") << "the readout never followed the play";
  model.StopAll();
  Settle();
  ASSERT_NE(readout(), "1:1:0");

  model.Rewind();
  Settle();
  EXPECT_EQ(readout(), "1:1:0");
}

TEST_F(PositionShownTest, AShortSongOpensOnAPageThatHoldsItsMusic) {
  Start(MidiFile("long.mid", QuaverFile(2000)));
  context->GetPageDetails().GotoPage(graphics::OutputDeviceType::Display, 4);
  ASSERT_EQ(context->GetCurrentPage(), 4) << "the long song has fewer pages than the test needs";

  ASSERT_TRUE(frame->GetFileHandler().Open(MidiFile("short.mid", QuaverFile(8)),
                                           FilterList::Type::Default, false, false));
  Settle();
  EXPECT_EQ(context->GetCurrentPage(), 1);
}

}  // namespace
}  // namespace qv::test
