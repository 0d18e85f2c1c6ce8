/*
 * Track commands are run by number against the fixture's song, and the result is checked on the
 * song itself and on the undo history. The edit tests share one order: set the current track and
 * add notes, take a Snapshot, run the command, then let ExpectOneUndoStep compare with that
 * snapshot and the undo name. Setup done after the snapshot would count as part of the command's
 * change. The last test follows play messages through the dispatcher to the play model and the
 * notifier's topics.
 */
#include "qvcore/frame/trackcommands.h"

#include <gtest/gtest.h>

#include <thread>

#include "editcommandsfixture.h"
#include "qvcore/frame/playmessages.h"

namespace qv::test {
namespace {

constexpr int kAddTrack = 460;
constexpr int kMergeCurrentTrack = 352;
constexpr int kDeleteCurrentTrack = 353;

using TrackCommandsTest = EditCommandsTest;

// Numbers 0 and 2 are taken, so the gap at 1 is filled instead of going on to 3. The five tracks
// are the fixture's two, the two added here and the new one.
TEST_F(TrackCommandsTest, AddTrackTakesTheFirstFreeUntitledNumber) {
  song->SetCurrentTrack(tracks[0]);
  AddTrack("Untitled Track 0");
  AddTrack("Untitled Track 2");
  const State before = Snapshot();
  Run(kAddTrack);
  ASSERT_EQ(song->GetTracks().size(), 5U);
  const auto added = song->GetTracks().back();
  EXPECT_EQ(added->GetName(), "Untitled Track 1");
  EXPECT_EQ(added->GetVelocity(), 64);
  EXPECT_EQ(Song::CurrentTrack(*song), tracks[0]) << "the new track does not become current";
  ExpectOneUndoStep(before, "Add Track");
}

TEST_F(TrackCommandsTest, DeleteTrackTakesItsObjectsInOneStep) {
  song->SetCurrentTrack(tracks[1]);
  const auto kept = AddNote(0);
  // This note and the next share the fourth argument and differ in the last, yet both must go; the
  // note made with the defaults stays.
  const auto gone = AddNote(240, 30, 240, 1, 1);
  const auto alsoGone = AddNote(480, 31, 240, 1, 0);
  const State before = Snapshot();
  Run(kDeleteCurrentTrack);
  EXPECT_EQ(song->GetTracks().size(), 1U);
  EXPECT_TRUE(song->Contains(kept));
  EXPECT_FALSE(song->Contains(gone));
  EXPECT_FALSE(song->Contains(alsoGone));
  EXPECT_EQ(context.editMode, 0);
  ExpectOneUndoStep(before, "Delete Track");
}

TEST_F(TrackCommandsTest, MergeMovesTheObjectsAndDeletesTheTrackInOneStep) {
  song->SetCurrentTrack(tracks[0]);
  const auto moved = AddNote(0);
  const auto other = AddNote(240, 30, 240, 1, 1);
  // The choice is an index into the names shown, and it is the destination: the current track is
  // emptied into it and then deleted.
  dialogs.chosenTrack = 1;  // "Bass"
  const State before = Snapshot();
  Run(kMergeCurrentTrack);
  EXPECT_EQ(dialogs.shownTracks, (std::vector<std::string>{"Piano", "Bass"}));
  ASSERT_EQ(song->GetTracks().size(), 1U);
  EXPECT_EQ(song->GetTracks().front()->GetName(), "Bass");
  EXPECT_TRUE(song->Contains(moved));
  EXPECT_EQ(moved->GetTrack(), tracks[1]);
  EXPECT_TRUE(song->Contains(other));
  ExpectOneUndoStep(before, "Merge Track");
}

TEST_F(TrackCommandsTest, MergeOfALockedTrackOrCancelledChangesNothing) {
  song->SetCurrentTrack(tracks[0]);
  AddNote(0);
  const State before = Snapshot();
  dialogs.answer = false;
  Run(kMergeCurrentTrack);
  EXPECT_EQ(Snapshot(), before);
  dialogs.answer = true;
  // Cleared so that an empty list below speaks for the locked run alone: a locked track must stop
  // the merge before the dialog opens.
  dialogs.shownTracks.clear();
  tracks[0]->SetEditable(false);
  // Taken again after locking, so the lock itself does not count as a change.
  const State locked = Snapshot();
  Run(kMergeCurrentTrack);
  EXPECT_TRUE(dialogs.shownTracks.empty());
  EXPECT_EQ(Snapshot(), locked);
}

TEST_F(TrackCommandsTest, TrackCommandsDoNothingWhilePlaying) {
  context.playerStatus = 0;
  song->SetCurrentTrack(tracks[1]);
  const State before = Snapshot();
  Run(kAddTrack);
  Run(kDeleteCurrentTrack);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(TrackCommandsTest, PlayMessagesReachTheTransportOnTheWindowThread) {
  PlayMessages& messages = commands->GetPlayMessages();
  std::vector<std::string> ticks;
  std::vector<std::string> finishes;
  const auto tickConnection = notifier.Subscribe(
      "Play.Tick", false, [&](const std::string& value) { ticks.push_back(value); });
  const auto finishConnection = notifier.Subscribe(
      "Play.Finish", false, [&](const std::string& value) { finishes.push_back(value); });

  // The tick travels as an unsigned 32-bit value: -240 wraps to 4294967056 and has to be published
  // as a signed number again.
  messages.EvPlayTick(static_cast<std::uint32_t>(-240));
  EXPECT_EQ(ticks, std::vector<std::string>{"-240"});

  std::thread timer([&] { notifier.Notify(EventType::PlayPosition, 3, 4); });
  timer.join();
  EXPECT_TRUE(playModel.positions.empty()) << "nothing is touched on the timer thread";
  dispatcher.RunPending();
  EXPECT_EQ(playModel.positions, (std::vector<std::pair<int, int>>{{3, 4}}));

  messages.EvPlayFinish(7);
  EXPECT_EQ(playModel.stops, 1);
  EXPECT_EQ(finishes, std::vector<std::string>{"7"});
  // With auto repeat on, a finish stops the model and plays again from -1 to -1, and no second
  // Play.Finish is published.
  flags.SetPlayAutoRepeat(true);
  messages.EvPlayFinish(8);
  EXPECT_EQ(playModel.stops, 2);
  EXPECT_EQ(playModel.plays, (std::vector<std::pair<Tick, Tick>>{{-1, -1}}));
  EXPECT_EQ(finishes.size(), 1U);
}

}  // namespace
}  // namespace qv::test
