// The note and marker tools placing objects on the real song.

#include "qvcore/view/notetool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/midi/fakemidisystem.h"
#include "qvcore/model/isong.h"
#include "qvcore/playback/mididevicemanager.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "qvcore/tools/toolfixture.h"
#include "qvcore/view/dragger.h"
#include "qvcore/view/musictoolbase.h"

namespace qv::test {
namespace {

// Drives the note and marker tools with mouse calls on a laid-out song, then reads back the song,
// the preview and the undo history. What to place comes from the tool properties or from
// PrepareNewObject; MouseMove then sets up the preview, and LButtonDown puts the object into the
// song. That order matters, as a press ahead of the first move is refused. Where placing opens an
// editor, the frame's queued answer and its onEdit hook stand in for the user.
class NoteToolTest : public ToolTest {};

// The count is signed, positive above the top line and negative below the bottom line. With a gap
// of 40 and the top line at 1000, y 980 is half a gap up and gives 0, 960 gives 1 and 920 gives 2;
// below the bottom line at 1160, y 1240 gives -2.
TEST(LedgerLines, CountFromTheOuterLines) {
  // The outer lines lie (1160 - 1000) / 40 = 4 gaps apart, as on a five-line stave, and y grows
  // downwards.
  constexpr int g = 40, top = 1000, bottom = 1160;
  const struct {
    const char* name;
    int y;
    int count;
  } rows[] = {
      {"on the top line", top, 0},
      {"in the first space above", top - g / 2, 0},
      {"one gap above", top - g, 1},
      {"two gaps above", top - 2 * g, 2},
      {"inside", top + g, 0},
      {"first space below", bottom + g / 2, 0},
      {"two gaps below", bottom + 2 * g, -2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(LedgerLineCount(row.y, top, bottom, g), row.count);
  }
}

TEST_F(NoteToolTest, AClickPlacesTheToolPropertiesNoteSnappedAsOneStep) {
  properties.SetNoteType(3);  // quaver
  properties.SetSharpOrFlat(accidental::kSharp);
  auto tool = Make(kNoteTool);
  // Taken ahead of the first mouse move, so the state holds the song without even a preview.
  const SongState before = State();
  // A little off the division and off the line: the place snaps to tick 240, position 37.
  const auto at = PointAt(upper, 240, 37);
  // Both offsets must stay small enough to round back to the aimed place; larger ones would snap
  // to a neighbouring tick or position and fail the checks below.
  const geom::Point<int> near{at.x + 12, at.y + 6};
  ASSERT_TRUE(tool->MouseMove(*dc, near, 0));
  EXPECT_TRUE(tool->IsUserCursorShown());
  EXPECT_TRUE(static_cast<bool>(window.userCursor));
  // The preview lives outside the song: moving the mouse must not open an undo step.
  EXPECT_TRUE(NoUndo());
  ASSERT_TRUE(tool->LButtonDown(*dc, near, 0));
  const auto notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]->GetTick(), 240);
  EXPECT_EQ(notes[0]->GetStave(), upper);
  EXPECT_EQ(notes[0]->GetTrack(), track);
  EXPECT_EQ(notes[0]->GetDuration(), properties.GetDuration());
  EXPECT_EQ(notes[0]->GetAccidental(), accidental::kSharp);
  // Treble clef: stave position 37 (the third line's space above) is note pitch 43.
  EXPECT_EQ(notes[0]->GetPitch(), 37 + 6);
  EXPECT_FALSE(tool->IsUserCursorShown());
  ExpectOneStep(before, "Add Note");
}

using RepeatedPlacement = ToolTest;

// A second press at a place that holds the same note adds nothing (no hidden twin that sounds
// twice); another length, accidental or pitch there is a new note.
TEST_F(RepeatedPlacement, ANoteIsNeverStackedOnItsTwin) {
  properties.SetNoteType(3);  // quaver
  auto tool = Make(kNoteTool);
  const auto at = PointAt(upper, 240, 35);
  ASSERT_TRUE(tool->MouseMove(*dc, at, 0));
  ASSERT_TRUE(tool->LButtonDown(*dc, at, 0));
  const SongState once = State();
  ASSERT_TRUE(tool->MouseMove(*dc, at, 0));
  // The result is left unchecked, so the test does not settle whether a repeated press counts as
  // handled; what matters is that the song stays the same.
  tool->LButtonDown(*dc, at, 0);
  EXPECT_EQ(State(), once);
  EXPECT_EQ(Notes().size(), 1u);
  // One Undo has to empty the song. Had the second press opened a step, this call would take back
  // that step and leave the first note standing.
  song->Undo();
  EXPECT_TRUE(Notes().empty()) << "the twin left an undo step of its own";
  // Brings the first note back, because the rows below count on from it.
  song->Redo();

  const struct {
    const char* name;
    int noteType;
    int accidental;
    int position;
  } others[] = {
      {"a crotchet", 2, accidental::kNone, 35},
      {"a sharp", 3, accidental::kSharp, 35},
      {"a step higher", 3, accidental::kNone, 36},
  };
  // Nothing is undone between the rows, so the count runs from 1 to 2, 3 and 4.
  std::size_t expected = 1;
  for (const auto& row : others) {
    SCOPED_TRACE(row.name);
    properties.SetNoteType(row.noteType);
    // Both properties are set in each row because they carry over: the last row has to clear the
    // sharp chosen by the one before.
    properties.SetSharpOrFlat(row.accidental);
    auto other = Make(kNoteTool);
    const auto place = PointAt(upper, 240, row.position);
    ASSERT_TRUE(other->MouseMove(*dc, place, 0));
    ASSERT_TRUE(other->LButtonDown(*dc, place, 0));
    EXPECT_EQ(Notes().size(), ++expected);
  }
}

using PlacingEditor = ToolTest;

// A tempo mark placed from its palette opens Edit Tempo: what the editor sets on the mark before
// it is placed is part of placing it, and Cancel leaves neither a mark nor an undo step.
TEST_F(PlacingEditor, CancelLeavesNoObjectAndNoStepAndOkOneStep) {
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    auto tool = Make(kNoteTool);
    auto tempo = std::make_shared<Tempo>(&context, song, &notifier, &undoManager, 0, 0);
    tool->PrepareNewObject(tempo);
    // The answer given to the editor that the press below opens.
    frame.answers = {ok};
    // As Edit Tempo does: its operation starts before it sets the mark.
    frame.onEdit = [this](const std::shared_ptr<MusicObjectImpl>& object) {
      // Were this operation recorded, Cancel would leave an Edit Tempo step behind, and OK would
      // not end in a single step called Add Tempo.
      song->StartNewOperation("Edit Tempo", kUndoableOperation);
      std::dynamic_pointer_cast<Tempo>(object)->SetTempo(96);
    };
    const SongState before = State();
    const auto at = PointAt(upper, BarTick(2), 35);
    ASSERT_TRUE(tool->MouseMove(*dc, at, 0));
    EXPECT_EQ(tool->LButtonDown(*dc, at, 0), ok);
    if (ok) {
      ExpectOneStep(before, "Add Tempo");
      song->Undo();
      // Undo moves the step to the redo side, so that side is emptied too.
      undoManager.GetUndo().ClearRedo();
    } else {
      EXPECT_EQ(State(), before);
      EXPECT_TRUE(NoUndo()) << UndoName();
      // A cancelled placement must not mark the song as changed either.
      EXPECT_FALSE(undoManager.IsModified());
    }
  }
}

// Recording is back on however the editor ends: an editor that throws must not leave the edits
// after it out of the undo history.
TEST_F(PlacingEditor, AnEditorThatThrowsLeavesUndoRecording) {
  auto tool = Make(kNoteTool);
  tool->PrepareNewObject(std::make_shared<Tempo>(&context, song, &notifier, &undoManager, 0, 0));
  frame.onEdit = [](const std::shared_ptr<MusicObjectImpl>&) {
    throw std::runtime_error("the editor failed");
  };
  const auto at = PointAt(upper, BarTick(2), 35);
  ASSERT_TRUE(tool->MouseMove(*dc, at, 0));
  // The exception has to come out of the press instead of being swallowed, and by then the undo
  // manager must be enabled again.
  EXPECT_THROW((void)tool->LButtonDown(*dc, at, 0), std::runtime_error);
  EXPECT_TRUE(undoManager.IsEnabled());
}

// With no note value chosen the press is not refused: the length falls back to the context's
// crotchet.
TEST_F(NoteToolTest, WithoutANoteValueChosenACrotchetIsPlaced) {
  properties.SetNoteType(8);  // Invalid
  auto tool = Make(kNoteTool);
  const auto at = PointAt(upper, 480, 35);
  ASSERT_TRUE(tool->MouseMove(*dc, at, 0));
  ASSERT_TRUE(tool->LButtonDown(*dc, at, 0));
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0]->GetDuration(), context.GetCrotchetDuration());
}

TEST_F(NoteToolTest, AClickBeforeAnyPreviewOrOffTheStavesPlacesNothing) {
  auto tool = Make(kNoteTool);
  // The point itself is good; the press fails because no mouse move has set up a preview.
  EXPECT_FALSE(tool->LButtonDown(*dc, PointAt(upper, 240, 35), 0));
  ASSERT_TRUE(tool->MouseMove(*dc, PointAt(upper, 240, 35), 0));
  // Now a preview exists, but the press is judged by its own point, which lies off the staves.
  EXPECT_FALSE(tool->LButtonDown(*dc, {5, 5}, 0));
  EXPECT_TRUE(Notes().empty());
  EXPECT_TRUE(NoUndo());
}

// A numerator of -1 means the numbers are still missing, and that is what opens the editor. With 3
// over 4 given, the signature is placed without a question.
TEST_F(NoteToolTest, ATimeSignatureWithoutItsNumbersAsksAndCancelPlacesNothing) {
  const struct {
    const char* name;
    int numerator;
    std::optional<bool> answer;
    std::size_t editorsOpened;
    bool placed;
  } rows[] = {
      {"no numerator, cancelled", -1, false, 1, false},
      {"no numerator, confirmed", -1, true, 1, true},
      {"both numbers: no editor", 3, std::nullopt, 0, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    frame.edited.clear();
    frame.answers = {row.answer};
    // Counted afresh for each row, so the check does not depend on which globals the song already
    // holds.
    const std::size_t globals = song->GetGlobalsList().size();
    auto tool = Make(kNoteTool);
    tool->PrepareNewObject(std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 0,
                                                     row.numerator, 4, false));
    const auto at = PointAt(upper, BarTick(2), 35);
    ASSERT_TRUE(tool->MouseMove(*dc, at, 0));
    EXPECT_EQ(tool->LButtonDown(*dc, at, 0), row.placed);
    EXPECT_EQ(frame.edited.size(), row.editorsOpened);
    EXPECT_EQ(song->GetGlobalsList().size(), globals + (row.placed ? 1 : 0));
    // Takes the signature out again, so that the next row starts from the same list of globals.
    if (row.placed) song->Undo();
  }
}

// Unlike the note tool, this one builds no note from the tool properties, so a move shows nothing
// until an object has been prepared.
TEST_F(NoteToolTest, TheMarkerToolShowsOnlyWhatWasPreparedAndPlacesNothing) {
  auto tool = Make(3);
  const auto at = PointAt(upper, 480, 35);
  // No note of its own from the tool properties.
  EXPECT_FALSE(tool->MouseMove(*dc, at, 0));
  EXPECT_FALSE(tool->IsUserCursorShown());
  NoteFields fields;
  fields.pitch = 41;
  fields.duration = 240;
  tool->PrepareNewObject(MakeNote(&context, song, &notifier, &undoManager, fields));
  ASSERT_TRUE(tool->MouseMove(*dc, at, 0));
  EXPECT_TRUE(tool->IsUserCursorShown());
  // The press reports success and ends the preview, yet the song gets no note.
  EXPECT_TRUE(tool->LButtonDown(*dc, at, 0));
  EXPECT_TRUE(tool->RButtonDown(*dc, at, 0));
  EXPECT_TRUE(Notes().empty());
  EXPECT_FALSE(tool->IsUserCursorShown());
}

TEST_F(NoteToolTest, ScrollStartAndPaintStartHideTheUserCursor) {
  auto tool = Make(kNoteTool);
  ASSERT_TRUE(tool->MouseMove(*dc, PointAt(upper, 480, 35), 0));
  // None of these values hides the preview; the last one shows that a longer word is not taken for
  // a scroll start.
  for (const char* value : {"finish", "", "started"}) {
    tool->OnPageScroll(value);
    EXPECT_TRUE(tool->IsUserCursorShown()) << value;
  }
  tool->UpdateUserCursor(2);
  EXPECT_FALSE(tool->IsUserCursorShown());
  EXPECT_FALSE(static_cast<bool>(window.userCursor));
}

TEST_F(NoteToolTest, DestroyingAToolSwitchesPlayingWhileDraggingOff) {
  context.playNoteWhenDragging = true;
  { auto tool = Make(3); }
  // The tool was dropped at the end of the inner block, and its destruction resets this flag on
  // the shared context.
  EXPECT_FALSE(context.GetPlayNoteWhenDragging());
}

TEST_F(NoteToolTest, TheDraggerFollowsThePitchOrKeepsTypeFourUnderTheSystemTop) {
  const auto note = AddNote(240, 41);
  const auto ruler = layout.GetRulerFromTick(240);
  ASSERT_NE(ruler, nullptr);
  // The x of 777 is unrelated to tick 240, which shows that x is passed through while y is worked
  // out from the location and the type.
  const auto at = [&](int pitch, int type) {
    const CursorPos position{{}, {}, {777, 0}, CursorLocation(240, ruler, upper, pitch)};
    return Dragger::DragWithPitch(*dc, context, song, position, type, *note);
  };
  // Checked first, because the lines below dereference the optional.
  ASSERT_TRUE(at(35, pitchreference::kDisplayPosition).has_value());
  EXPECT_EQ(at(35, pitchreference::kDisplayPosition)->x, 777);
  EXPECT_LT(at(37, pitchreference::kDisplayPosition)->y,
            at(35, pitchreference::kDisplayPosition)->y);
  // For this type the pitch is ignored: 30 and 40 give the same y, a fixed distance under the top
  // of the system.
  for (const int pitch : {30, 40}) {
    EXPECT_EQ(at(pitch, pitchreference::kEvent),
              (geom::Point<int>{777, ruler->GetTop() + kSystemsLineGap}))
        << pitch;
  }
  // A default cursor position has no usable location, so there is no point to return; the same
  // goes for a tick past the song's end with no ruler.
  EXPECT_FALSE(Dragger::DragWithPitch(*dc, context, song, CursorPos{}, 2, *note).has_value());
  const CursorPos pastTheEnd{
      {}, {}, {777, 0}, CursorLocation(kSongEnd + 100000, nullptr, upper, 35)};
  EXPECT_FALSE(Dragger::DragWithPitch(*dc, context, song, pastTheEnd, 2, *note).has_value());
}

// The note tool sounds a dragged note on the note-play device when asked to.
class NotePreviewPlayer : public NoteToolTest {
 protected:
  // Member initialisers run before this body, so the fake system already exists when it is
  // installed.
  NotePreviewPlayer() { play::MidiDeviceManager::InstallGlobal(system); }
  // Waits a bounded time for the detached player to send the note-ons it owes.
  std::vector<int> NoteOnPitches(std::size_t expected) const {
    std::vector<int> pitches;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      // Every pass reads the whole list of sent messages again, so the pitches of the pass before
      // must go or they would count twice.
      pitches.clear();
      for (const std::uint32_t message : system->SentShortMessages()) {
        // The low byte is the status, with the channel in its lower four bits, then come pitch and
        // velocity. 0x00583C90 is a note-on of pitch 0x3C = 60 with velocity 88. A note-on with
        // velocity 0 means note-off and is skipped.
        if ((message & 0xF0u) == 0x90u && (message >> 16) != 0)
          pitches.push_back(static_cast<int>((message >> 8) & 0x7Fu));
      }
      if (pitches.size() >= expected) break;
      std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < deadline);
    // After a timeout this can hold fewer pitches than expected, so the caller has to check the
    // size.
    return pitches;
  }

  std::shared_ptr<midi::FakeMidiSystem> system = std::make_shared<midi::FakeMidiSystem>(
      std::vector<midi::OutputCapabilities>{{"Synth", 2}}, std::vector<midi::InputCapabilities>{});
};

TEST_F(NotePreviewPlayer, EachNewPlaceOfTheDraggedNoteSoundsOnlyWhenAsked) {
  auto tool = Make(kNoteTool);
  ASSERT_TRUE(tool->MouseMove(*dc, PointAt(upper, 240, 37), 0));
  ASSERT_TRUE(tool->MouseMove(*dc, PointAt(upper, 240, 39), 0));
  EXPECT_TRUE(system->SentShortMessages().empty()) << "silent unless asked";
  context.playNoteWhenDragging = true;
  ASSERT_TRUE(tool->MouseMove(*dc, PointAt(upper, 240, 37), 0));
  ASSERT_TRUE(tool->MouseMove(*dc, PointAt(upper, 240, 39), 0));
  // The tick alone changes here, so comparing pitches would not be enough to notice the new place.
  ASSERT_TRUE(tool->MouseMove(*dc, PointAt(upper, 480, 39), 0));
  const std::vector<int> pitches = NoteOnPitches(2);
  ASSERT_EQ(pitches.size(), 2u);
  EXPECT_GT(pitches[0], 0);
  EXPECT_EQ(pitches[1], pitches[0]) << "the same pitch at the next tick sounds again";
}

}  // namespace
}  // namespace qv::test
