/*
 * Quantise, transpose, shift, compress and the region commands are run with scripted dialogs: a
 * callback edits the argument record as a user would, and the command then works on the selection
 * or from the marker. Notes are added and selected first, then the snapshot is taken, then the
 * command runs, so that ExpectOneUndoStep sees the command's work alone. Refusals and cancelled
 * dialogs are checked for leaving both the song and the undo count as they were. The last test
 * interrupts a long Compress/Expand from inside its own change notifications.
 */
#include "qvcore/frame/transformcommands.h"

#include <gtest/gtest.h>

#include <set>

#include "editcommandsfixture.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/notes/pitchutils.h"
#include "support/terminationrequest.h"

namespace qv::test {
namespace {

constexpr int kQuantise = 310;
constexpr int kTranspose = 311;
constexpr int kShift = 316;
constexpr int kCompress = 317;
constexpr int kInsertRegion = 319;
constexpr int kDeleteRegion = 320;

class TransformCommandsTest : public EditCommandsTest {
 protected:
  // A note keeps a step and an accidental, not semitones, so results are compared as MIDI numbers,
  // read here with key index 8. Seven steps make an octave: step 35 is MIDI 60 and step 42 is MIDI
  // 72.
  int Midi(const std::shared_ptr<Note>& note) const {
    return PitchUtils::MidiPitchForNotePitch(8, NotePitch{note->GetPitch(), note->GetAccidental()});
  }
};

TEST_F(TransformCommandsTest, TransposeByAnOctaveLessThreeIsNineSemitonesInOneStep) {
  const auto low = AddNote(0, 35);
  const auto high = AddNote(240, 37);
  Select(low, high);
  // Without a selected key signature a warning comes first, and a refusal there would end the
  // command before the dialog callback could set its values.
  host.warningAnswer = true;
  dialogs.editTranspose = [](records::TransposeArgs& args) {
    args.octaves = 1;
    args.semitones = -3;
  };
  const State before = Snapshot();
  Run(kTranspose);
  EXPECT_EQ(host.warningDialogs, 1) << "no key signature is selected";
  EXPECT_EQ(dialogs.shownKeyIndex, 8);
  EXPECT_FALSE(dialogs.shownTranspose.transposeKeySignatures);
  // Twelve semitones less three are nine: 60 becomes 69, and step 37, which is 64, becomes 73.
  EXPECT_EQ(Midi(low), 69);
  EXPECT_EQ(Midi(high), 73);
  EXPECT_EQ(context.editMode, 0);
  EXPECT_TRUE(displayList.needsRebuild);
  ExpectOneUndoStep(before, "Transpose");
}

// An octave from the dialog is an octave whatever else is chosen: with the key signature
// selected (which keeps C major here), and by scale steps (seven of them).
TEST_F(TransformCommandsTest, AnOctaveUpMovesEveryNoteAnOctave) {
  struct Row {
    const char* name;
    bool withKeySignature;
    int method;
  };
  const Row rows[] = {
      {"chromatic, key signature selected", true, 0},
      {"chromatic, notes only", false, 0},
      {"by scale steps", false, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one song, so the selection is emptied here and the row's objects are detached
    // at the end; leftovers would be transposed again or change which warning and preset the next
    // row gets.
    song->GetSelectList().DeselectAll();
    const auto keySig = std::make_shared<KeySig>(&context, song, &notifier, &undoManager, staves[0],
                                                 0, KeySigDetails{8, 0}, 0);
    song->AddToList(keySig);
    const auto c = AddNote(0, 35);
    const auto fSharp = AddNote(240, 38);
    // Step 38 sharpened is MIDI 66, so an octave up has to give 78. The accidental must survive
    // the move by scale steps as well as the chromatic one.
    fSharp->SetPitchAndAccidental({38, accidental::kSharp});
    Select(c, fSharp);
    if (row.withKeySignature) Select(keySig);
    host.warningAnswer = true;
    dialogs.editTranspose = [&row](records::TransposeArgs& args) {
      args.octaves = 1;
      args.method = row.method;
    };
    Run(kTranspose);
    // The dialog's key signature choice is preset from the selection, before the script touches
    // the record.
    EXPECT_EQ(dialogs.shownTranspose.transposeKeySignatures, row.withKeySignature);
    EXPECT_EQ(c->GetPitch(), 42);
    EXPECT_EQ(Midi(c), 72);
    EXPECT_EQ(Midi(fSharp), 78);
    EXPECT_EQ(keySig->GetKeySigDetails().keySigType, 8);
    for (const auto& object : std::vector<std::shared_ptr<MusicObjectImpl>>{c, fSharp, keySig}) {
      song->DetachFromList(object, 2);
    }
  }
}

TEST_F(TransformCommandsTest, TransposeWarningCancelStopsBeforeTheDialog) {
  Select(AddNote(0));
  host.warningAnswer = false;
  Run(kTranspose);
  EXPECT_EQ(host.warningDialogs, 1);
  EXPECT_EQ(dialogs.dialogsRun, 0);
  // The warning answer is still false, so the second run can reach the dialog only because the
  // warning is no longer asked for.
  flags.showTransposeWarning = false;
  Run(kTranspose);
  EXPECT_EQ(host.warningDialogs, 1);
  EXPECT_EQ(dialogs.dialogsRun, 1);
}

TEST_F(TransformCommandsTest, QuantiseShiftAndCompressAreOneStepEach) {
  struct Case {
    const char* name;
    int id;
    std::function<void()> script;
    // Expected tick of the second note, which starts at 250; a negative value leaves it unchecked.
    // Quantising to a crotchet pulls it back to 240, and shifting by one bar of 960 ticks takes it
    // to 1210.
    Tick tickAfter;
  };
  const Case cases[] = {
      {"Quantise", kQuantise,
       [this] {
         dialogs.editQuantise = [](records::QuantiseArgs& args) {
           EXPECT_EQ(args.quantiseValue.strings.size(), 4U);
           args.adjustNotePosition = true;
           args.quantiseValue.selectionText = "Crotchet";
         };
       },
       240},
      {"Shift", kShift,
       [this] { dialogs.editShift = [](records::ShiftArgs& args) { args.bars = 1; }; }, 250 + 960},
      {"Compress/Expand", kCompress,
       [this] {
         dialogs.editCompress = [](records::CompressArgs& args) { args.beatPercent = 200; };
       },
       -1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    song->GetSelectList().DeselectAll();
    const auto first = AddNote(0, 35, 240);
    const auto note = AddNote(250, 37, 200);
    Select(first, note);
    row.script();
    const State before = Snapshot();
    Run(row.id);
    if (row.tickAfter >= 0) {
      EXPECT_EQ(note->GetTick(), row.tickAfter);
    }
    EXPECT_EQ(context.editMode, 0);
    ExpectOneUndoStep(before, row.name);
    // Both notes leave the song before the next row adds its own at the same ticks.
    for (const auto& object : {first, note}) song->DetachFromList(object, 2);
  }
}

// The Compress/Expand dialog refuses OK while its pitch percentage would move a selected note
// outside the pitches a score file keeps, saying which range that is.
TEST_F(TransformCommandsTest, CompressRefusesAPitchPercentThatPutsNotesOutOfRange) {
  Select(AddNote(0, 35), AddNote(240, 49));
  dialogs.editCompress = nullptr;
  // The dialog is cancelled so that the notes keep their pitches; the run is needed just to obtain
  // the check the command hands to the dialog, which is then called directly.
  dialogs.answer = false;
  Run(kCompress);
  ASSERT_TRUE(dialogs.compressCheck);
  records::CompressArgs args;
  for (const int percent : {100, 200, -100}) {
    args.pitchPercent = percent;
    EXPECT_EQ(dialogs.compressCheck(args), std::nullopt) << percent;
  }
  args.pitchPercent = 300;
  EXPECT_EQ(dialogs.compressCheck(args),
            "Pitch % 300 would move 1 of the selected notes outside the pitches a score keeps "
            "(F0 to A9).");
  // Step 56 is 21 steps, or three octaves, above step 35, which is the C7 of the message. The 200
  // percent accepted above is now refused, so the limit is read when the check is called and not
  // when the dialog opened.
  config->SetInt32("Limits.HighestPitch", 56);
  args.pitchPercent = 200;
  EXPECT_EQ(dialogs.compressCheck(args),
            "Pitch % 200 would move 1 of the selected notes outside the pitches a score keeps "
            "(F0 to C7).");
  // With pitch adjustment off the percentage has no effect on the notes, so the same 200 passes.
  args.adjustPitch = false;
  EXPECT_EQ(dialogs.compressCheck(args), std::nullopt);
}

TEST_F(TransformCommandsTest, CancelledDialogsChangeNothing) {
  Select(AddNote(0), AddNote(250));
  dialogs.answer = false;
  const State before = Snapshot();
  // The count is compared as well as the song, because an empty undo entry would leave the song
  // equal and still be a change the user could see. The note at 250 lies off the crotchet grid, so
  // a quantise that ran despite the cancel could show.
  const auto entries = undoManager.GetUndo().UndoCount();
  for (const int id : {kQuantise, kShift, kCompress, kTranspose, kInsertRegion, kDeleteRegion}) {
    Run(id);
  }
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(undoManager.GetUndo().UndoCount(), entries);
}

TEST_F(TransformCommandsTest, RegionsStartAtTheMarker) {
  const auto early = AddNote(0);
  const auto late = AddNote(960, 37, 240, 1, 1);
  // The region starts at 480 and is one bar, 960 ticks, long. The note at 0 lies before it and
  // stays; the one at 960 moves to 1920 and comes back when the bar from 480 to 1440 is deleted.
  stateFactory.GetEditState().markerPosition = CursorLocation(480, nullptr, staves[0], 35);
  dialogs.editRegion = [](records::RegionArgs& args) {
    args.bars = "1";
    args.staves = 1;
  };
  State before = Snapshot();
  Run(kInsertRegion);
  EXPECT_EQ(early->GetTick(), 0);
  EXPECT_EQ(late->GetTick(), 1920);
  ExpectOneUndoStep(before, "Insert Region");
  // The delete starts from the song with the bar inserted, so it relies on ExpectOneUndoStep
  // leaving the insert in effect.
  before = Snapshot();
  Run(kDeleteRegion);
  EXPECT_EQ(late->GetTick(), 960);
  ExpectOneUndoStep(before, "Delete Region");
}

TEST_F(TransformCommandsTest, ARegionLengthThatIsNoPositionIsRefused) {
  AddNote(960);
  // The text begins with a valid number, so the whole of it has to be a length, not just its
  // start.
  dialogs.editRegion = [](records::RegionArgs& args) { args.bars = "1:x"; };
  const State before = Snapshot();
  const auto entries = undoManager.GetUndo().UndoCount();
  Run(kDeleteRegion);
  EXPECT_EQ(Shown(), std::vector<std::string>{"\"1:x\" is not a length (bars:beats:ticks)."});
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(undoManager.GetUndo().UndoCount(), entries);
}

// A termination signal halfway through Compress/Expand stops it between two notes, and the
// guard's undo gives back the song, beams included, exactly as it was before.
class CompressStopTest : public TransformCommandsTest {};

TEST_F(CompressStopTest, ASignalHalfwayLeavesTheSongAsItWas) {
  constexpr int kNotes = 2000;
  constexpr int kBeamed = 4;
  std::vector<std::shared_ptr<Note>> notes;
  for (int n = 0; n < kNotes; ++n) {
    notes.push_back(AddNote(n * 120, 30 + n % 12, 120));
    // Once four notes have gathered, they alone are selected and beamed; without the deselection
    // the earlier groups would be beamed along with them.
    if (notes.size() % kBeamed != 0) continue;
    song->GetSelectList().DeselectAll();
    for (auto note = notes.end() - kBeamed; note != notes.end(); ++note) Select(*note);
    Run(cmd::BeamSelected);
  }
  // Without beams the comparison at the end would say nothing about their being restored.
  ASSERT_TRUE(notes.front()->GetBeam());
  for (const auto& note : notes) Select(note);
  dialogs.editCompress = [](records::CompressArgs& args) {
    args.beatPercent = 200;
    args.pitchPercent = 150;
  };
  const State before = Snapshot();
  const TerminationRequest request;
  // Holds the notes not yet reported as changed. Erasing gives 0 for a note already counted and
  // for objects that are not among these notes, so repeated notifications, including those of the
  // undo, do not disturb the count.
  std::set<const IPersistable*> unchanged;
  for (const auto& note : notes) unchanged.insert(note.get());
  // Declared after the set its handler uses, so it disconnects before the set is destroyed.
  const boost::signals2::scoped_connection watch =
      notifier.Subscribe([&](ActionType action, const IPersistable* object) {
        if (action != ActionType::Changed || unchanged.erase(object) == 0) return;
        // Raised once, from within the notification of the 1000th changed note, when 1000 of the
        // 2000 are left.
        if (unchanged.size() == kNotes / 2) TerminationRequest::Now();
      });
  Run(kCompress);
  EXPECT_EQ(unchanged.size(), kNotes / 2) << "Compress/Expand did not stop at the next note";
  ExpectSame(Snapshot(), before, "the stopped Compress/Expand was not taken back");
  EXPECT_NE(undoManager.GetUndo().GetUndoName(), "Compress/Expand");
  EXPECT_FALSE(RunningOperation::Running());
}

}  // namespace
}  // namespace qv::test
