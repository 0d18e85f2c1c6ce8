/*
 * Exercises a note's setters and the values derived from them, mostly on notes that AddNote has
 * filed in a song with a track and a stave. StartNewOperation opens an undoable step; the setters
 * called after it record the old state, which Undo and Redo then exchange. The notifier keeps the
 * actions sent, so a test clears its records before the call it wants to observe. MakePaletteNote
 * supplies notes that belong to no song, for the defaults and for edits without undo.
 */
#include "qvcore/notes/note.h"

#include <gtest/gtest.h>

#include "notefixture.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/iundo.h"
#include "qvcore/notes/integertext.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/symbols/keysig.h"

namespace qv::test {
namespace {

using NoteTest = NoteFixture;

TEST_F(NoteTest, PaletteNoteDefaults) {
  // The configured velocity is kept to a MIDI value.
  for (const auto& [configured, velocity] : {std::pair{300, 127}, {-5, 0}}) {
    flags.defaultNoteVelocity = configured;
    EXPECT_EQ(MakePaletteNote(&context, song, &notifier, &undo, 120, Orientation::Up, false,
                              HeadType::Normal, Articulation::None, 1)
                  ->GetVelocity(),
              velocity);
  }
  flags.defaultNoteVelocity = 80;
  const auto note = MakePaletteNote(&context, song, &notifier, &undo, 120, Orientation::Down, true,
                                    HeadType::Drum, Articulation::Tenuto, accidental::kSharp);
  EXPECT_EQ(note->GetVelocity(), 80);
  EXPECT_EQ(note->GetPatch(), kPatchFromTrack);
  EXPECT_EQ(note->GetChannel(), 255);
  EXPECT_EQ(note->GetStatus(), 0x90);
  EXPECT_EQ(note->GetTripletFlag(), 0);
  EXPECT_TRUE(note->GetShowAccidental());
  EXPECT_EQ(note->GetObjectClass(), 299);
  EXPECT_EQ(note->GetObjectType(), 15);
  EXPECT_EQ(note->GetDrawOrder(), 10);
  EXPECT_EQ(note->GetAccidental(), accidental::kSharp);
  EXPECT_FALSE(note->GetTrack());
  const auto properties = note->GetProperties();
  // Properties are texts: the patch marker kPatchFromTrack appears as its number, while
  // orientation, head type and accent appear as names.
  EXPECT_EQ(properties.at("patch"), "65535");
  EXPECT_EQ(properties.at("orientation"), "Down");
  EXPECT_EQ(properties.at("headType"), "Drum");
  EXPECT_EQ(properties.at("accent"), "Tenuto");
  EXPECT_EQ(properties.at("isHeadFlipped"), "1");
  EXPECT_EQ(properties.at("duration"), "120");
}

// Head type 3 and accent 7 have no name, so their properties are present but empty. Aftertouch
// points are stored under their first number; of the two points at 30 the first, 64, is kept.
TEST_F(NoteTest, PropertiesOfOddValuesAndAftertouchPoints) {
  const auto note = AddNote(0, 35, 240, 64);
  note->SetHeadType(static_cast<HeadType>(3));
  note->SetAccent(static_cast<Articulation>(7));
  note->SetAfterTouch({{30, 64}, {30, 99}, {60, 1}});
  const auto properties = note->GetProperties();
  EXPECT_EQ(properties.at("headType"), "");
  EXPECT_EQ(properties.at("accent"), "");
  EXPECT_EQ(properties.at("30"), "64");
  EXPECT_EQ(properties.at("60"), "1");
}

TEST_F(NoteTest, VariableVelocityTexts) {
  struct Row {
    const char* text;
    std::uint16_t expected;
  };
  // From a velocity of 60, a signed number is added and an unsigned one replaces the value; the
  // result is kept within 0 to 127, so -100 gives 0. Text that is not a number sets 0, but an
  // empty text or a lone sign changes nothing.
  const Row rows[] = {{"+10", 70}, {"-10", 50}, {"-100", 0}, {"200", 127},
                      {"abc", 0},  {"", 60},    {"64", 64},  {"+", 60}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const auto note = AddNote(0, 35, 240, 60);
    ASSERT_TRUE(note->SetVelocity(row.text).has_value());
    EXPECT_EQ(note->GetVelocity(), row.expected);
  }
}

// Two numbers in the text form a ramp over the ticks of the selection. With 40-100 over ticks 0 to
// 480, the note at 240 gets 40 + 60 * 240 / 480 = 70. A leading plus does not make a ramp
// relative.
TEST_F(NoteTest, VelocityRampsOverTheSelection) {
  struct Row {
    const char* name;
    const char* text;
    std::vector<Tick> ticks;
    std::vector<std::uint16_t> expected;
  };
  // Values are limited after interpolation: in 0-300 the middle note computes 150 and gets 127,
  // where limiting the end first would give about 63. When the selection spans no ticks, the first
  // value is used.
  const Row rows[] = {
      {"ramp up", "40-100", {0, 240, 480}, {40, 70, 100}},
      {"ramp down with plus", "100+40", {0, 240, 480}, {100, 70, 40}},
      {"signed ramp", "+20:80", {0, 480}, {20, 80}},
      {"ramp clamps", "0-300", {0, 240, 480}, {0, 127, 127}},
      {"one note takes the first value", "40-100", {240}, {40}},
      {"chord on one tick takes the first value", "+30/90", {240, 240}, {30, 30}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Notes of earlier rows stay in the song; emptying the selection keeps them from widening the
    // tick range of this ramp.
    song->GetSelectList().Reset();
    std::vector<std::shared_ptr<Note>> notes;
    for (Tick tick : row.ticks) {
      notes.push_back(AddNote(tick, 35, 240, 60));
      song->GetSelectList().PushBack(notes.back());
    }
    // Velocities are set in a second loop because the ramp needs the whole selection to know its
    // first and last tick.
    for (std::size_t i = 0; i < notes.size(); ++i) {
      ASSERT_TRUE(notes[i]->SetVelocity(row.text).has_value());
      EXPECT_EQ(notes[i]->GetVelocity(), row.expected[i]) << "note " << i;
    }
  }
}

TEST_F(NoteTest, StrictVelocityTextsWhenVariableVelocityIsOff) {
  flags.useVariableVelocity = false;
  struct Row {
    const char* text;
    std::uint16_t expected;
    std::int32_t errorCode;  // 0: accepted
  };
  // Signed numbers are still relative and limits still apply, so -10 gives 50 and 300 gives 127.
  // Unreadable text is now an error that leaves the velocity at 60, where variable velocity would
  // set 0.
  const Row rows[] = {{"-10", 50, 0},
                      {"+5", 65, 0},
                      {" 90", 90, 0},
                      {"-100", 0, 0},
                      {"300", 127, 0},
                      {"abc", 60, kInvalidNumberCode},
                      {"+x", 60, kInvalidNumberCode},
                      {"99999999999", 60, kNumberOutOfRangeCode}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const auto note = AddNote(0, 35, 240, 60);
    const auto result = note->SetVelocity(row.text);
    if (row.errorCode == 0) {
      EXPECT_TRUE(result.has_value());
    } else {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error().code, row.errorCode);
    }
    EXPECT_EQ(note->GetVelocity(), row.expected);
  }
  const auto note = AddNote(0, 35, 240, 60);
  EXPECT_EQ(note->SetVelocity("abc").error().description, "invalid stoi argument");
}

TEST_F(NoteTest, AftertouchEditKeepingTheCountIsApplied) {
  const auto note = AddNote(0, 35, 240, 60);
  note->SetAfterTouch({{16, 64}, {32, 127}});
  notifier.ClearRecords();
  // The list still has two points and one pressure differs, so a comparison of counts alone would
  // lose this edit.
  note->SetAfterTouch({{16, 10}, {32, 127}});
  ASSERT_EQ(note->GetAfterTouchCount(), 2);
  EXPECT_EQ(note->GetAfterTouches()[0].GetPressure(), 10);
  EXPECT_EQ(notifier.Actions(), std::vector<ActionType>{ActionType::Changed});

  notifier.ClearRecords();
  // An identical list must not send a change.
  note->SetAfterTouch({{16, 10}, {32, 127}});
  EXPECT_TRUE(notifier.Actions().empty());
}

TEST_F(NoteTest, UndoRestoresEveryFieldWithOneSnapshotPerOperation) {
  const auto note = AddNote(0, 35, 240, 60);
  const auto before = note->GetProperties();
  song->StartNewOperation("Edit Note", kUndoableOperation);
  // Read after the operation is opened, so that the difference counts just what the setters add.
  const std::uint64_t entriesBefore = undo.GetUndo().UndoCount();
  note->SetVelocityValue(100);
  note->SetPatch(5);
  note->SetOrientation(Orientation::Down);
  note->SetHeadFlipped(true);
  note->SetHeadType(HeadType::Drum);
  note->SetAccent(Articulation::Staccato);
  note->SetShowAccidental(false);
  note->SetAccidentalOffset(-12);
  note->SetAfterTouch({{5, 6}});
  note->SetChannel(9);
  // The first setter of an operation stores the whole note; the nine after it find that snapshot
  // and add none.
  EXPECT_EQ(undo.GetUndo().UndoCount(), entriesBefore + 1);

  song->Undo();
  EXPECT_EQ(note->GetProperties(), before);
  // Aftertouch and channel are checked on their own, beside the comparison of the property lists.
  EXPECT_EQ(note->GetAfterTouchCount(), 0);
  EXPECT_EQ(note->GetChannel(), 255);
  // Restored: the next change of the running operation takes a fresh snapshot.
  EXPECT_EQ(note->GetLastOpCount(), undo.GetOperation() - 1);
  song->Redo();
  EXPECT_EQ(note->GetChannel(), 9);
  EXPECT_EQ(note->GetAccidentalOffset(), -12);
  EXPECT_EQ(note->GetAfterTouchCount(), 1);
}

TEST_F(NoteTest, ACopyKeepsItsOwnAftertouchAndAccidentalOffset) {
  const auto note = AddNote(0, 35, 240, 60);
  note->SetAfterTouch({{5, 6}});
  note->SetAccidentalOffset(3);
  const auto copy = std::static_pointer_cast<Note>(note->Clone());
  // The original is changed after cloning: if the two shared their aftertouch or offset, the copy
  // would change too.
  note->SetAfterTouch({});
  note->SetAccidentalOffset(0);
  EXPECT_EQ(copy->GetAfterTouchCount(), 1);
  EXPECT_EQ(copy->GetAccidentalOffset(), 3);
  EXPECT_EQ(note->GetAfterTouchCount(), 0);
  EXPECT_EQ(note->GetAccidentalOffset(), 0);
}

TEST_F(NoteTest, SettersDoNothingOnALockedTrackOrOutsideASong) {
  const auto note = AddNote(0, 35, 240, 60);
  track->SetEditable(false);
  // Cleared after locking, so that any record found below comes from the setters.
  notifier.ClearRecords();
  note->SetVelocityValue(100);
  note->SetAfterTouch({{1, 2}});
  EXPECT_EQ(note->GetVelocity(), 60);
  EXPECT_EQ(note->GetAfterTouchCount(), 0);
  EXPECT_TRUE(notifier.Actions().empty());

  const auto loose = MakePaletteNote(&context, song, &notifier, &undo, 240, Orientation::Up, false,
                                     HeadType::Normal, Articulation::None, 1);
  song->StartNewOperation("Edit Note", kUndoableOperation);
  const std::uint64_t entriesBefore = undo.GetUndo().UndoCount();
  // Without a song the setter still changes the value, but it adds no undo entry.
  loose->SetVelocityValue(10);
  EXPECT_EQ(loose->GetVelocity(), 10);
  EXPECT_EQ(undo.GetUndo().UndoCount(), entriesBefore);
}

TEST_F(NoteTest, UndoOfATrackChangeRefilesTheNote) {
  const auto note = AddNote(0, 35, 240, 60);
  // Made before the operation opens, so that the undo below covers the note's change of track and
  // not the new track.
  const auto other = NewTrack("Strings", 2, 48);
  song->StartNewOperation("Edit Note", kUndoableOperation);
  note->SetTrack(other);
  ASSERT_EQ(note->GetTrack(), other);
  song->Undo();
  EXPECT_EQ(note->GetTrack(), track);
  // Restoring the track pointer is not enough: the song must also still find the note where it
  // files it.
  EXPECT_TRUE(song->Contains(note));
}

TEST_F(NoteTest, BeamingAndNoteValues) {
  struct Row {
    Tick duration;
    bool canBeam;
    int beams;
  };
  // A crotchet is 240 ticks, and anything shorter can be beamed. 239 can be beamed yet has no
  // beams, so the two answers must not be derived from each other. 90 is a dotted semiquaver, 60 +
  // 30, and has two beams like a plain one.
  const Row rows[] = {{240, false, 0}, {239, true, 0}, {120, true, 1},
                      {90, true, 2},   {15, true, 4},  {30, true, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.duration);
    const auto note = AddNote(0, 35, row.duration, 60);
    EXPECT_EQ(note->CanBeam(), row.canBeam);
    EXPECT_EQ(note->GetBeamCount(), row.beams);
  }
  const auto note = AddNote(0, 35, 420, 60);
  // 420 is 240 + 120 + 60, a crotchet with two dots. When dots are not allowed, the nearest plain
  // value is the minim of 480.
  EXPECT_EQ(note->GetNoteTypeFromDuration(420, true), (DottedNoteType{2, NoteType::Crotchet}));
  EXPECT_EQ(note->GetNoteTypeFromDuration(420, false), (DottedNoteType{0, NoteType::Minim}));
  EXPECT_EQ(note->GetEndTick(), 420);
}

TEST_F(NoteTest, MidiPitchFollowsTheKeySignatureOfItsStave) {
  // Pitch counts staff steps from 35, middle C, so 41 is the B six steps above it: MIDI 71.
  const auto note = AddNote(480, 41, 240, 60);
  EXPECT_EQ(note->GetMidiPitch(), 71);
  // Key 7 has one flat, on B. The note is not touched, so its MIDI pitch must be worked out from
  // the stave's key when it is asked for; a natural on the note then overrides the key.
  song->AddToList(MakeKeySig(&context, song, &notifier, &undo, stave, 0, {7, 0}, 0));
  EXPECT_EQ(note->GetMidiPitch(), 70);
  note->SetPitchAndAccidental({41, accidental::kNatural});
  EXPECT_EQ(note->GetMidiPitch(), 71);
}

// Hiding or showing an accidental changes the page, not the sound: the plain note after it in
// its bar gets the accidental it sounded before.
TEST_F(NoteTest, HidingOrShowingAnAccidentalKeepsWhatTheBarSounds) {
  using namespace accidental;
  // Three steps above middle C at 35.
  constexpr int kF = 38;
  const struct {
    const char* name;
    bool shown;
    AccidentalCode plainBecomes;
  } rows[] = {{"a sharp hidden: the F after it keeps its sharp", true, kSharp},
              {"a hidden sharp shown: the F after it stays natural", false, kNatural}};
  // Works out the sounding keys of the whole song anew, so that the results before and after the
  // click can be compared.
  const auto measure = [this] {
    return SoundingKeys(*song, song->GetCrotchetDuration(), {4, 4}).Measure();
  };
  Tick bar = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto sharp = AddNote(bar, kF, 240, 60);
    sharp->SetPitchAndAccidental({kF, kSharp});
    sharp->SetShowAccidental(row.shown);
    const auto plain = AddNote(bar + 240, kF, 240, 60);
    const auto keys = measure();
    // The double click flips the accidental's visibility and adjusts the later note. A shown sharp
    // carries on through the bar, so once it is hidden the plain F needs its own sharp; a hidden
    // one does not carry, so once it is shown the F needs a natural.
    sharp->DoubleClick(DisplayObjectType::NoteAccident);
    EXPECT_EQ(sharp->GetShowAccidental(), !row.shown);
    EXPECT_EQ(plain->GetAccidental(), row.plainBecomes);
    EXPECT_EQ(measure(), keys);
    // A single undo must take back both the visibility and the accidental given to the plain note.
    song->Undo();
    EXPECT_EQ(sharp->GetShowAccidental(), row.shown);
    EXPECT_EQ(plain->GetAccidental(), kFromKey);
    // Four crotchets of 240 make a bar, so the next row starts in a new one, out of reach of this
    // row's accidentals.
    bar += 960;
  }
}

TEST_F(NoteTest, MoveByMovesPitchStaveAndTick) {
  const auto note = AddNote(240, 35, 240, 60);
  const auto otherStave = NewStave("Bass", 1, 1);
  // Tick and pitch are offsets, 240 + 120 and 35 - 2, while the stave is the target itself.
  note->MoveBy({120, -2, otherStave});
  EXPECT_EQ(note->GetTick(), 360);
  EXPECT_EQ(note->GetPitch(), 33);
  EXPECT_EQ(note->GetStave(), otherStave);
}

}  // namespace
}  // namespace qv::test
