// A note builder keeps the pitch limits it was made with, whatever file is read after it.

#include <gtest/gtest.h>

#include "midireaderfixture.h"
#include "qvcore/notes/notebuilder.h"
#include "support/generatedmidi.h"

namespace qv::test {
namespace {

using NoteBuilderLimits = MidiReaderFixture;

// The fixture holds one Config that every reader and song shares, so a builder that looked its
// limits up again would notice the change made halfway through.
TEST_F(NoteBuilderLimits, TheAnswerDoesNotDependOnTheLastFileRead) {
  const auto [first, firstCounts, firstError] = Load(QuaverFile(8));
  ASSERT_FALSE(firstError);
  // The builder gets the addresses of these lists; being declared before it, they outlive it.
  TrackList tracks{first->GetTracks().front()};
  StaveList staves{first->GetStaves().front()};
  const auto builder =
      MakeNoteBuilder(&context, first, ScorePitchLimits::Of(*config), &tracks, &staves);

  // This narrows the same Config object the builder's limits were taken from: middle C, key 60,
  // lies above the new highest pitch of 50.
  LoadConfig("[Limits]\nLowestPitch = 40\nHighestPitch = 50\n");
  MidiFileReader later(&context, "Quavermint Solo");
  const auto [second, secondCounts, secondError] =
      later.LoadBytes(QuaverFile(8), "later.mid", Factory(), 0, nullptr);
  ASSERT_FALSE(secondError);

  NoteEvent middleC{0, 60, 35, 100, 0, 0, NoteEvent::kNoteOn, 0, 1};
  std::int64_t made = 0;
  EXPECT_EQ(builder->AddEvent(middleC, &made, {}).code, NoteBuilderResult::kHandled);
  middleC.tick = 240;
  middleC.statusKind = NoteEvent::kNoteOff;
  // The note-off at tick 240 closes the note struck at tick 0, and only this result is asked for a
  // finished note.
  const auto ended = builder->AddEvent(middleC, &made, {});
  EXPECT_EQ(ended.code, NoteBuilderResult::kHandled);
  EXPECT_TRUE(ended.note);
}

}  // namespace
}  // namespace qv::test
