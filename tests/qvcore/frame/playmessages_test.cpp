/*
 * Drives end-of-play reports and stop requests, then reads what the fake play model counted and
 * which finishes were published. Reports are sent from a second thread, and their effects wait in
 * the dispatcher until RunPending runs them on the test's own thread. The tests therefore keep one
 * order: report or request, run the pending work, then check the counts.
 */
#include "qvcore/frame/playmessages.h"

#include <gtest/gtest.h>

#include <thread>

#include "editcommandsfixture.h"

namespace qv::test {
namespace {

class PlayMessagesTest : public EditCommandsTest {
 protected:
  PlayMessagesTest() {
    finishConnection = notifier.Subscribe(
        "Play.Finish", false, [this](const std::string& value) { finishes.push_back(value); });
  }

  // The play timer reports the end of a play, as it does on every call until it is stopped.
  void ReportEndFromTheTimer(int first, int reports) {
    std::thread timer([this, first, reports] {
      for (int report = 0; report < reports; ++report)
        notifier.Notify(EventType::Finished, first, 0);
    });
    // Joined before returning, so the tests read the model and the finishes while no other thread
    // is running.
    timer.join();
  }

  PlayMessages& messages() { return commands->GetPlayMessages(); }

  std::vector<std::string> finishes;
  // Declared after finishes, so it is destroyed first and the subscription ends before the vector
  // it fills.
  boost::signals2::scoped_connection finishConnection;
};

TEST_F(PlayMessagesTest, EndOfPlayUnderAutoRepeatPlaysTheSongAgainOnce) {
  flags.SetPlayAutoRepeat(true);
  // Three reports arrive before the queue runs, yet they must fold into one stop and one new play.
  ReportEndFromTheTimer(13, 3);
  EXPECT_TRUE(playModel.plays.empty()) << "nothing is touched on the timer thread";
  dispatcher.RunPending();
  EXPECT_EQ(playModel.stops, 1);
  EXPECT_EQ(playModel.plays, (std::vector<std::pair<Tick, Tick>>{{-1, -1}}));
  EXPECT_TRUE(finishes.empty());

  ReportEndFromTheTimer(13, 1);
  dispatcher.RunPending();
  EXPECT_EQ(playModel.plays.size(), 2U) << "the next end repeats again";
}

TEST_F(PlayMessagesTest, EndOfPlayWithoutAutoRepeatStopsAndPublishesTheFinish) {
  ReportEndFromTheTimer(480, 2);
  dispatcher.RunPending();
  EXPECT_EQ(playModel.stops, 1);
  EXPECT_TRUE(playModel.plays.empty());
  EXPECT_EQ(finishes, std::vector<std::string>{"480"});
}

TEST_F(PlayMessagesTest, StopRequestEndsAPlayOrARecordingOnTheWindowThread) {
  messages().RequestStop();
  dispatcher.RunPending();
  EXPECT_EQ(playModel.stops, 0) << "nothing runs, nothing to stop";

  playModel.playing = true;
  messages().RequestStop();
  EXPECT_EQ(playModel.stops, 0);
  dispatcher.RunPending();
  EXPECT_EQ(playModel.stops, 1);

  playModel.playing = false;
  playModel.recording = true;
  messages().RequestStop();
  // The stop count is still 1 from the play ended above, as nothing resets it within the test.
  dispatcher.RunPending();
  EXPECT_EQ(playModel.midiInStops, 1);
  EXPECT_EQ(playModel.stops, 1) << "a recording keeps what arrived: only its input stops";
}

TEST_F(PlayMessagesTest, HidingThePlayerBarStopsThePlay) {
  host.visibleBars = {FrameBar::Player};
  playModel.playing = true;
  commands->GetVisibility().ToggleBar(FrameBar::Player);
  dispatcher.RunPending();
  EXPECT_EQ(playModel.stops, 1);
}

}  // namespace
}  // namespace qv::test
