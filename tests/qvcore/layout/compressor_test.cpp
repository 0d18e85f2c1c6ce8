/*
 * Checks how a Compressor scales the ticks, lengths and pitches of the selected notes by
 * percentages around a reference. Each test selects objects through the fixture, passes
 * percentages and flags through Run, and reads the results back from the same note objects.
 * Pitches are compared as MIDI numbers because the scaling works in semitones, not in stave steps.
 * The out-of-range test also asks a Compressor for its count without executing it, so the notes
 * stay as they were between rows.
 */
#include "qvcore/layout/compressor.h"

#include <gtest/gtest.h>

#include "../notes/linkfixture.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/symbols/ornament.h"

namespace qv::test {
namespace {

constexpr int kCMajor = 8;

class CompressorTest : public LinkFixture {
 protected:
  std::shared_ptr<Note> Selected(Tick tick, int step = 35, Tick duration = 120,
                                 int accidental = 1) {
    auto note = At(tick, step, duration);
    // Accidental 1 stays as At left it; another value is written before the note is selected.
    if (accidental != 1) note->SetPitchAndAccidental(NotePitch{step, accidental});
    Select(note);
    return note;
  }

  // The two percentages overwrite whatever args holds, so a caller sets only the adjust flags
  // there. The result is Execute's: false when notes were changed, true when there was nothing to
  // do.
  bool Run(int beatPercent, int pitchPercent, records::CompressArgs args = {}) {
    args.beatPercent = beatPercent;
    args.pitchPercent = pitchPercent;
    notifier.ClearRecords();
    return MakeCompressor(song, &notifier, args, true, kCMajor)->Execute();
  }

  // Read in C major, where the key alters no step: 35 gives 60 and 37 gives 64.
  static int Midi(const Note& note) {
    return PitchUtils::MidiPitchForNotePitch(kCMajor,
                                             NotePitch{note.GetPitch(), note.GetAccidental()});
  }
};

TEST_F(CompressorTest, HalfTimeMovesStartsTowardsTheFirstNoteAndHalvesLengths) {
  const auto first = Selected(960, 35, 120);
  const auto later = Selected(960 + 480, 37, 1);
  EXPECT_FALSE(Run(50, 100));
  EXPECT_EQ(first->GetTick(), 960);
  EXPECT_EQ(first->GetDuration(), 60);
  EXPECT_EQ(later->GetTick(), 960 + 240);
  EXPECT_EQ(later->GetDuration(), 1) << "half a tick rounds away from zero";
}

TEST_F(CompressorTest, DoubleTimeAndOnlyLengthChoices) {
  const auto first = Selected(960, 35, 240);
  const auto a = Selected(1080, 36, 240);
  const auto b = Selected(1200, 37, 240);
  records::CompressArgs lengthOnly;
  lengthOnly.adjustStartBeat = lengthOnly.adjustPitch = false;
  Run(200, 100, lengthOnly);
  EXPECT_EQ((std::vector<Tick>{first->GetTick(), a->GetTick(), b->GetTick()}),
            (std::vector<Tick>{960, 1080, 1200}));
  EXPECT_EQ(first->GetDuration(), 480);
  // The length-only run left the ticks alone, so this one measures from the original distances:
  // 960 + 2 * 120 = 1200 and 960 + 2 * 240 = 1440.
  Run(200, 100);
  EXPECT_EQ((std::vector<Tick>{first->GetTick(), a->GetTick(), b->GetTick()}),
            (std::vector<Tick>{960, 1200, 1440}));
}

TEST_F(CompressorTest, PitchIntervalsFromTheFirstNoteScaleAndRoundAwayFromZero) {
  constexpr int kSharp = 3;
  const auto reference = Selected(0, 35);              // C 60
  const auto d = Selected(120, 36);                    // D 62 -> 63
  const auto cSharp = Selected(240, 35, 120, kSharp);  // 61 -> 62
  const auto b = Selected(360, 34);                    // B 59 -> 58
  // The distances +2, +1 and -1 semitones become 3, 1.5 and -1.5, and the halves round to 2 and
  // -2.
  Run(100, 150);
  EXPECT_EQ(Midi(*reference), 60);
  EXPECT_EQ(Midi(*d), 63);
  EXPECT_EQ(Midi(*cSharp), 62);
  EXPECT_EQ(Midi(*b), 58);
}

TEST_F(CompressorTest, LeadingOrnamentIsTheReferenceTickButNotThePitch) {
  const auto rest = MakeOrnament(&context, song, &notifier, &undo, track, stave, 480, 31, 116);
  song->AddToList(rest);
  Select(rest);
  const auto first = Selected(960, 35);
  const auto second = Selected(960, 37);
  // The rest at 480 anchors the time: 480 + 480 / 2 = 720. The first note anchors the pitch: E
  // lies 4 above 60, so it goes to 60 + 8 = 68.
  Run(50, 200);
  EXPECT_EQ(rest->GetTick(), 480);
  EXPECT_EQ(first->GetTick(), 720);
  EXPECT_EQ(Midi(*first), 60);
  EXPECT_EQ(Midi(*second), 68);
}

TEST_F(CompressorTest, NothingToDoChangesAndAnnouncesNothing) {
  const auto first = Selected(0);
  const auto later = Selected(480);
  records::CompressArgs off;
  off.adjustStartBeat = off.adjustLength = off.adjustPitch = false;
  // Two ways to have nothing to do: both percentages at 100, or real percentages with all three
  // flags off.
  EXPECT_TRUE(Run(100, 100));
  EXPECT_TRUE(Run(50, 200, off));
  EXPECT_TRUE(notifier.objectEvents.empty());
  EXPECT_EQ(later->GetTick(), 480);
}

// The notes a pitch percentage would move beyond the MIDI notes or outside the steps a score
// keeps are counted before anything changes; one beyond the MIDI notes keeps its pitch.
TEST_F(CompressorTest, NotesMovedOutOfRangeAreCountedAndNeverMadeBeyondTheMidiNotes) {
  struct Row {
    const char* name;
    int pitchPercent;
    bool adjustPitch;
    int lowestStep;
    int highestStep;
    int outside;
  };
  const Row rows[] = {
      {"unchanged", 100, true, 10, 75, 0},
      {"double: C6 to C8", 200, true, 10, 75, 0},
      {"double with C7 the highest step", 200, true, 10, 56, 1},
      {"treble: C6 beyond G9", 300, true, 10, 75, 1},
      {"treble, pitches not adjusted", 300, false, 10, 75, 0},
      {"inverted: C6 to C2", -100, true, 10, 75, 0},
      {"inverted with D2 the lowest step", -100, true, 22, 75, 1},
      {"five times inverted: below the MIDI notes", -500, true, 10, 75, 1},
  };
  // Step 49 is 14 steps, two octaves, above 35: MIDI 84 against 60. Doubled it becomes 108 at step
  // 63, tripled 132, past the top note 127. Inverted it becomes 36 at step 21, one below 22, and
  // at -500 percent -60. The reference stays put, so a row counts one note at most.
  const auto reference = Selected(0, 35);
  const auto high = Selected(240, 49);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    records::CompressArgs args;
    args.pitchPercent = row.pitchPercent;
    args.adjustPitch = row.adjustPitch;
    const Compressor compressor(song, &notifier, args, true, kCMajor);
    EXPECT_EQ(compressor.NotesPutOutside(row.lowestStep, row.highestStep), row.outside);
  }
  Run(100, 300);
  EXPECT_EQ(high->GetPitch(), 49) << "beyond G9: kept";
  EXPECT_EQ(reference->GetPitch(), 35);
}

TEST_F(CompressorTest, NoteWithoutStaveIsReadInTheDefaultKey) {
  Selected(0, 35);
  NoteFields fields;
  fields.track = track;
  fields.tick = 120;
  fields.pitch = 36;
  fields.duration = 120;
  auto loose = MakeNote(&context, song, &notifier, &undo, std::move(fields));
  song->AddToList(loose);
  Select(loose);
  // Step 36 reads as 62 in the key handed to the compressor, 2 above the reference, so 150 percent
  // gives 60 + 3.
  Run(100, 150);
  EXPECT_EQ(Midi(*loose), 63);
}

}  // namespace
}  // namespace qv::test
