/*
 * Feeds note-on and note-off events to a note builder and checks the notes that come out. A start
 * is held as pending, and the end that matches it hands the finished note back in the result. The
 * fixture wires one builder to a track list, a stave list and a fake step entry, whose fields a
 * test may change after the builder is made. Tests that need pitch limits or a fresh pending list
 * replace that builder or make their own.
 */
#include "qvcore/notes/notebuilder.h"

#include <gtest/gtest.h>

#include "notefixture.h"
#include "qvcore/notes/istepentry.h"

namespace qv::test {
namespace {

// The fixed answers differ from what an ordinary note gets, such as Down where the builder
// otherwise gives Up, so a note that took its values from here can be told apart. A tick of -1 and
// a null stave stand for an insertion point that is not set.
class FakeStepEntry final : public IStepEntry {
 public:
  Tick tick = -1;
  std::shared_ptr<Stave> stave;
  [[nodiscard]] Tick GetInsertionTick() const override { return tick; }
  [[nodiscard]] std::shared_ptr<Stave> GetInsertionStave() const override { return stave; }
  [[nodiscard]] Tick GetDuration() const override { return 120; }
  [[nodiscard]] Orientation GetOrientation() const override { return Orientation::Down; }
  [[nodiscard]] HeadType GetHeadType() const override { return HeadType::Drum; }
  [[nodiscard]] Articulation GetAccent() const override { return Articulation::Staccato; }
};

class NoteBuilderTest : public NoteFixture {
 protected:
  // The base fixture has already made the track and stave, so both lists hold one entry, at index
  // 0, before the builder is given their addresses.
  NoteBuilderTest() {
    tracks.push_back(track);
    staves.push_back(stave);
    builder = MakeNoteBuilder(&context, song, {}, &tracks, &staves, &stepEntry);
  }

  // The key number, 60 by default, is separate from the pitch, which stays 35. Tests vary the
  // number to choose which start an end belongs to.
  static NoteEvent On(Tick tick, std::uint16_t velocity, std::int32_t number = 60) {
    return {tick, number, 35, velocity, 0, 1, NoteEvent::kNoteOn, 0, 1};
  }
  // Differs from On in the status kind alone, so its velocity is that of the release.
  static NoteEvent Off(Tick tick, std::uint16_t velocity, std::int32_t number = 60) {
    NoteEvent event = On(tick, velocity, number);
    event.statusKind = NoteEvent::kNoteOff;
    return event;
  }
  NoteBuilderResult Add(const NoteEvent& event, NoteBuildMode mode = {}) {
    return builder->AddEvent(event, &counter, mode);
  }

  // The builder is given the addresses of these three members. They are declared before it, so
  // they are destroyed after it.
  TrackList tracks;
  StaveList staves;
  FakeStepEntry stepEntry;
  std::unique_ptr<INoteBuilder> builder;
  std::int64_t counter = 0;
};

TEST_F(NoteBuilderTest, NoteOnThenNoteOffMakesOneNote) {
  EXPECT_EQ(Add(On(0, 100)).code, 0);
  EXPECT_EQ(builder->GetPendingCount(), 1u);
  const auto result = Add(Off(240, 64));
  ASSERT_EQ(result.code, 0);
  ASSERT_TRUE(result.note);
  EXPECT_EQ(result.note->GetTick(), 0);
  EXPECT_EQ(result.note->GetDuration(), 240);
  // The velocity is that of the start, 100, not the 64 of the release.
  EXPECT_EQ(result.note->GetVelocity(), 100);
  EXPECT_EQ(result.note->GetPitch(), 35);
  EXPECT_EQ(result.note->GetTrack(), track);
  EXPECT_EQ(result.note->GetStave(), stave);
  // The step entry would answer Down; with the default mode it is not asked.
  EXPECT_EQ(result.note->GetOrientation(), static_cast<int>(Orientation::Up));
  EXPECT_EQ(result.note->GetChannel(), 1);
  EXPECT_EQ(builder->GetPendingCount(), 0u);
  EXPECT_EQ(counter, 1);
  // The builder hands the note over without filing it in the song; that is left to the caller.
  EXPECT_FALSE(song->Contains(result.note));
}

// Two starts of one key are pending, at 0 with velocity 80 and at 120 with velocity 90. An end of
// velocity 0 matches neither and finishes the one at 0; a note-off of velocity 90 finishes the one
// at 120. The second end then takes whichever is left.
TEST_F(NoteBuilderTest, EndsMatchVelocityFirstThenTheEarliestStart) {
  struct Row {
    const char* name;
    std::uint16_t firstEndVelocity;
    Tick firstFinishedTick;
  };
  const Row rows[] = {{"zero-velocity ends finish the earliest first", 0, 0},
                      {"a velocity match wins over start order", 90, 120}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    builder = MakeNoteBuilder(&context, song, {}, &tracks, &staves);
    Add(On(0, 80));
    Add(On(120, 90));
    NoteEvent end = On(240, row.firstEndVelocity);
    // A note-on of velocity 0 acts as an end while its key is pending, so the first row covers
    // that form and the second a true note-off.
    end.statusKind = row.firstEndVelocity == 0 ? NoteEvent::kNoteOn : NoteEvent::kNoteOff;
    const auto first = Add(end);
    ASSERT_TRUE(first.note);
    EXPECT_EQ(first.note->GetTick(), row.firstFinishedTick);
    const auto second = Add(On(360, 0));
    ASSERT_TRUE(second.note);
    EXPECT_EQ(second.note->GetTick(), row.firstFinishedTick == 0 ? 120 : 0);
  }
}

TEST_F(NoteBuilderTest, EndsWithoutAStart) {
  EXPECT_EQ(Add(Off(100, 64)).code, NoteBuilderResult::kNoPendingStart);
  EXPECT_EQ(builder->GetPendingCount(), 0u);

  // A zero-velocity note-on with nothing pending starts a silent note instead.
  const auto start = Add(On(100, 0));
  EXPECT_EQ(start.code, 0);
  EXPECT_FALSE(start.note);
  EXPECT_EQ(builder->GetPendingCount(), 1u);
  // The same event now finds a pending start and ends it, which gives a length of 200 - 100 = 100.
  const auto end = Add(On(200, 0));
  ASSERT_TRUE(end.note);
  EXPECT_EQ(end.note->GetVelocity(), 0);
  EXPECT_EQ(end.note->GetDuration(), 100);
}

// The two ends that do not match must leave the start pending, or the last line would have nothing
// to finish.
TEST_F(NoteBuilderTest, EndsMatchNumberAndChannel) {
  Add(On(0, 100, 60));
  NoteEvent otherChannel = Off(240, 64, 60);
  otherChannel.channel = 2;
  EXPECT_EQ(Add(otherChannel).code, NoteBuilderResult::kNoPendingStart);
  EXPECT_EQ(Add(Off(240, 64, 61)).code, NoteBuilderResult::kNoPendingStart);
  EXPECT_TRUE(Add(Off(240, 64, 60)).note);
}

// A start whose patch equals the track's, here 5, gives a note that refers to the track instead of
// holding the number; 7 differs and is kept. Different key numbers let both starts be pending at
// once.
TEST_F(NoteBuilderTest, PatchOfTheTrackIsStoredAsNone) {
  track->SetPatch(5);
  NoteEvent sameAsTrack = On(0, 100, 60);
  sameAsTrack.patch = 5;
  NoteEvent otherPatch = On(0, 100, 62);
  otherPatch.patch = 7;
  Add(sameAsTrack);
  Add(otherPatch);
  EXPECT_EQ(Add(Off(10, 0, 60)).note->GetPatch(), kPatchFromTrack);
  EXPECT_EQ(Add(Off(10, 0, 62)).note->GetPatch(), 7);
}

TEST_F(NoteBuilderTest, PitchLimitsApplyToNotesAndKeyPressure) {
  builder = MakeNoteBuilder(&context, song, {10, 75}, &tracks, &staves);
  NoteEvent low = On(0, 100);
  low.pitch = 9;
  EXPECT_EQ(Add(low).code, NoteBuilderResult::kPitchOutOfRange);
  EXPECT_EQ(builder->GetPendingCount(), 0u);
  // Key pressure returns true even when nothing is pending, so the return value does not tell
  // whether it was stored.
  EXPECT_TRUE(builder->AddAfterTouch(10, 60, 9, 1, 50));

  Add(On(40, 100));
  EXPECT_TRUE(builder->AddAfterTouch(100, 60, 9, 1, 50));   // outside the limits
  EXPECT_TRUE(builder->AddAfterTouch(100, 61, 35, 1, 50));  // not pending
  EXPECT_TRUE(builder->AddAfterTouch(100, 60, 35, 1, 70));
  const auto result = Add(Off(240, 0));
  ASSERT_TRUE(result.note);
  ASSERT_EQ(result.note->GetAfterTouchCount(), 1);
  // The tick is counted from the start of the note: 100 - 40 = 60.
  EXPECT_EQ(result.note->GetAfterTouches()[0].GetTick(), 60);
  EXPECT_EQ(result.note->GetAfterTouches()[0].GetPressure(), 70);
}

// Both builders exist before either is used, so limits shared between them would show up here.
// Pitch 20 lies within 1 to 180 but below 30.
TEST_F(NoteBuilderTest, EachBuilderKeepsTheLimitsItWasGiven) {
  const auto wide = MakeNoteBuilder(&context, song, {1, 180}, &tracks, &staves);
  const auto narrow = MakeNoteBuilder(&context, song, {30, 40}, &tracks, &staves);
  NoteEvent low = On(0, 100);
  low.pitch = 20;
  EXPECT_EQ(wide->AddEvent(low, &counter, {}).code, NoteBuilderResult::kHandled);
  EXPECT_EQ(narrow->AddEvent(low, &counter, {}).code, NoteBuilderResult::kPitchOutOfRange);
  EXPECT_EQ(wide->AddEvent(On(0, 100, 61), &counter, {}).code, NoteBuilderResult::kHandled);
  EXPECT_EQ(wide->GetPendingCount(), 2u);
}

// 0x12 is filed under 2 and 0xF3 under 3. Key pressure has to reduce the channel in the same way
// to find the note.
TEST_F(NoteBuilderTest, AChannelPastFifteenEndsTheNoteItStarted) {
  // Starts and ends are filed under the channel's low four bits alike.
  for (const std::uint8_t channel : {std::uint8_t{0x12}, std::uint8_t{0xF3}}) {
    SCOPED_TRACE(static_cast<int>(channel));
    NoteEvent start = On(0, 100);
    start.channel = channel;
    NoteEvent end = Off(240, 0);
    end.channel = channel;
    EXPECT_EQ(Add(start).code, NoteBuilderResult::kHandled);
    EXPECT_TRUE(builder->AddAfterTouch(120, 60, 35, channel, 40));
    const auto result = Add(end);
    ASSERT_TRUE(result.note);
    EXPECT_EQ(result.note->GetAfterTouchCount(), 1);
    EXPECT_EQ(builder->GetPendingCount(), 0u);
  }
}

// With one track, 0 is the one valid index and 1 is the first past the end. The refusal uses the
// same code as an end without a start, so the code alone does not tell the two apart.
TEST_F(NoteBuilderTest, TrackIndexOutsideTheVectorsIsRefused) {
  for (std::int32_t index : {-1, 1, 1000}) {
    SCOPED_TRACE(index);
    NoteEvent event = On(0, 100);
    event.trackIndex = index;
    EXPECT_EQ(Add(event).code, NoteBuilderResult::kNoPendingStart);
    EXPECT_EQ(builder->GetPendingCount(), 0u);
  }
}

// 255 marks a note without a channel of its own. Where a channel is stored it is the event's 1,
// not the track's 3; the track's value just decides whether one is kept.
TEST_F(NoteBuilderTest, ChannelRules) {
  struct Row {
    const char* name;
    std::int32_t trackChannel;
    bool presetChannel;
    NoteBuildMode mode;
    std::uint8_t expected;
  };
  const Row rows[] = {
      {"file, track with a channel", 3, false, {0, 0}, 1},
      {"file, track without a channel", 0, false, {0, 0}, 255},
      {"file, preset channel", 3, true, {0, 0}, 255},
      {"recorder", 3, false, {0, 1}, 255},
      {"step recording", 3, false, {1, 1}, 1},
      {"step recording, preset channel", 3, true, {1, 1}, 255},
      {"step recording, track without a channel", 0, false, {1, 0}, 255},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    track->SetChannel(row.trackChannel);
    // The context points at these flags, so the builder sees the change without being made again.
    flags.usePresetChannel = row.presetChannel;
    Add(On(0, 100), row.mode);
    const auto result = Add(Off(240, 0), row.mode);
    ASSERT_TRUE(result.note);
    EXPECT_EQ(result.note->GetChannel(), row.expected);
  }
}

// The events' own times, 5 and 700, are ignored: the note starts at the insertion tick 960 and
// lasts the tool's 120.
TEST_F(NoteBuilderTest, StepRecordingTakesTheToolAndInsertionPoint) {
  const auto otherStave = NewStave("Bass", 1, 1);
  stepEntry.tick = 960;
  stepEntry.stave = otherStave;
  Add(On(5, 100), {1, 1});
  const auto result = Add(Off(700, 0), {1, 1});
  ASSERT_TRUE(result.note);
  EXPECT_EQ(result.note->GetTick(), 960);
  EXPECT_EQ(result.note->GetDuration(), 120);
  EXPECT_EQ(result.note->GetStave(), otherStave);
  EXPECT_EQ(result.note->GetOrientation(), static_cast<int>(Orientation::Down));
  EXPECT_EQ(result.note->GetHeadType(), HeadType::Drum);
  EXPECT_EQ(result.note->GetAccent(), Articulation::Staccato);

  // An insertion point that is not set falls back to tick 0, not to the event's 5, and to the
  // track's usual stave.
  stepEntry.tick = -1;
  stepEntry.stave = nullptr;
  Add(On(5, 100), {1, 1});
  const auto unset = Add(Off(700, 0), {1, 1});
  ASSERT_TRUE(unset.note);
  EXPECT_EQ(unset.note->GetTick(), 0);
  EXPECT_EQ(unset.note->GetStave(), stave);
}

}  // namespace
}  // namespace qv::test
