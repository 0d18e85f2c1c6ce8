// Writing notes with the mouse and the note-entry keys on the real song: the note tool chosen
// from the tool bar (no palette prepared anything), Space at the insertion marker, a click
// beside a note of the same line, clicks out of every stave's reach, and plain clicks with the
// pointer that move nothing.

#include <gtest/gtest.h>

#include "qvcore/layout/ruler.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/stavegeometry.h"
#include "qvcore/tools/toolfixture.h"
#include "qvcore/view/markerplacement.h"

namespace qv::test {
namespace {

constexpr int kQuaverType = 3;
constexpr int kCrotchetType = 4;
constexpr int kG4 = 39;  // stored pitch: the second line of the treble stave

class NoteEntryTest : public ToolTest {
 protected:
  // Space: the tool clicks at the insertion marker, placed on the stave at the tick.
  bool SpaceAt(const std::shared_ptr<IMusicTool>& tool, Tick tick, int stavePosition) {
    const auto at = PointAt(upper, tick, stavePosition);
    window.state.marker.point = at;
    window.state.marker.shown = true;
    window.state.markerPos = CursorLocation(tick, layout.GetRulerFromTick(tick), upper, 35);
    return tool->LButtonDown(*dc, at, 0);
  }
  bool ClickAt(const std::shared_ptr<IMusicTool>& tool, geom::Point<int> at) {
    tool->MouseMove(*dc, at, 0);
    return tool->LButtonDown(*dc, at, 0);
  }
  std::shared_ptr<Note> OnlyNote() {
    const auto notes = Notes();
    EXPECT_EQ(notes.size(), 1u);
    return notes.empty() ? nullptr : notes.front();
  }
};

TEST_F(NoteEntryTest, ANotePlacedByMouseOrSpaceSoundsWithThePaletteVelocity) {
  flags.defaultNoteVelocity = 88;
  const struct {
    const char* name;
    bool bySpace;
    int noteType;
  } rows[] = {
      {"mouse, no note value chosen", false, 8},
      {"mouse, a quaver", false, kQuaverType},
      {"Space, a crotchet", true, kCrotchetType},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    properties.SetNoteType(row.noteType);
    auto tool = Make(kNoteTool);
    ASSERT_TRUE(row.bySpace ? SpaceAt(tool, 480, 37) : ClickAt(tool, PointAt(upper, 480, 37)));
    const auto note = OnlyNote();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetVelocity(), 88);
    song->Undo();
  }
}

TEST_F(NoteEntryTest, AKeyChoosingAValueOrAccidentalActsOnTheNextSpaceAndThePreviewAtOnce) {
  properties.SetNoteType(kCrotchetType);
  auto tool = Make(kNoteTool);
  ASSERT_TRUE(tool->MouseMove(*dc, PointAt(upper, 480, 37), 0));
  const int previews = window.userCursorChanges;
  // The 4 key, then A: the mouse does not move.
  properties.SetNoteType(kQuaverType);
  properties.ToggleSharpOrFlat();
  EXPECT_GT(window.userCursorChanges, previews) << "the preview kept the old note";
  ASSERT_TRUE(SpaceAt(tool, 480, 37));
  const auto note = OnlyNote();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->GetDuration(), context.GetCrotchetDuration() / 2);
  EXPECT_EQ(note->GetAccidental(), accidental::kSharp);
}

TEST_F(NoteEntryTest, SpaceEntersAtTheMarkerWithoutTheMouseOverAStave) {
  auto tool = Make(kNoteTool);
  ASSERT_TRUE(SpaceAt(tool, BarTick(2), 37));
  const auto note = OnlyNote();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->GetTick(), BarTick(2));
  EXPECT_EQ(note->GetStave(), upper);
  EXPECT_EQ(note->GetPitch(), 37 + 6) << "treble clef: the place of the marker";
  EXPECT_EQ(UndoName(), "Add Note");
}

// The reach of a stave: across its system, and three and a half line gaps beyond its outer
// lines.
TEST_F(NoteEntryTest, AClickOutOfEveryStavesReachPlacesNothing) {
  const auto first = layout.GetRulerFromTick(0);
  ASSERT_NE(first, nullptr);
  const auto second = layout.GetRulerFromTick(first->GetEndTick());
  ASSERT_NE(second, nullptr);
  const int gap = context.GetLineGap();
  const int celloBandBottom =
      first->GetTop() + stavegeometry::BandTop(*cello) + stavegeometry::BandHeight(*cello, gap);
  const int upperBandTop = second->GetTop() + stavegeometry::BandTop(*upper);
  const auto onStave = PointAt(upper, 480, 35);
  const int upperTopLine = first->GetTop() + stavegeometry::TopLine(*upper, gap);
  const int celloBottomLine = first->GetTop() + stavegeometry::BottomLine(*cello, gap);
  const struct {
    const char* name;
    geom::Point<int> at;
    bool placed;
  } rows[] = {
      {"on the stave", onStave, true},
      {"two ledger lines above", PointAt(upper, 480, 43), true},
      {"above the third ledger line", {onStave.x, upperTopLine - 7 * gap / 2}, true},
      {"four ledger lines below", {onStave.x, celloBottomLine + 4 * gap}, false},
      {"between the systems", {onStave.x, (celloBandBottom + upperBandTop) / 2}, false},
      {"beside the page", {kRightEdge + 400, onStave.y}, false},
      {"left of the system", {first->GetLeftXPos() - 3 * gap, onStave.y}, false},
      {"far above the first system", {onStave.x, upperTopLine - 6 * gap}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto tool = Make(kNoteTool);
    // The preview was last on the upper stave: the click alone decides.
    ASSERT_TRUE(tool->MouseMove(*dc, onStave, 0));
    EXPECT_EQ(tool->LButtonDown(*dc, row.at, 0), row.placed);
    EXPECT_EQ(Notes().size(), row.placed ? 1u : 0u);
    if (row.placed) song->Undo();
  }
}

TEST_F(NoteEntryTest, ASharpPlacedOnANoteOfItsLineStandsBesideIt) {
  const auto g = AddNote(480, kG4);
  Rebuild();
  song->ClearUndoHistory();
  const SongState before = State();
  properties.SetNoteType(kCrotchetType);
  properties.SetSharpOrFlat(accidental::kSharp);
  auto tool = Make(kNoteTool);
  ASSERT_TRUE(ClickAt(tool, AnchorOf(g)));
  const auto notes = Notes();
  ASSERT_EQ(notes.size(), 2u);
  const auto sharp = notes[0] == g ? notes[1] : notes[0];
  EXPECT_EQ(sharp->GetPitch(), kG4);
  EXPECT_EQ(sharp->GetAccidental(), accidental::kSharp);
  EXPECT_NE(sharp->IsHeadFlipped(), g->IsHeadFlipped());
  ExpectOneStep(before, "Add Note");
  Rebuild();
  const int apart = std::abs(AnchorOf(sharp).x - AnchorOf(g).x);
  EXPECT_GE(apart, context.GetHeadWidth()) << "one head hides the other";
}

TEST_F(NoteEntryTest, APlainClickOnATieSlurOrNoteLeavesNoUndoStep) {
  const auto a = AddNote(0, 41);
  const auto b = AddNote(240, 41);
  const auto c = AddNote(480, 43);
  ASSERT_TRUE(a->AddTie(b, [](int) { return true; }));
  ASSERT_TRUE(b->AddSlur(c, [](int) { return true; }));
  Rebuild();
  // Something to undo before the clicks, and the song saved: neither may change.
  song->StartNewOperation("Add Note", 1);
  AddNote(720, 45);
  undoManager.MarkSaved();
  const auto undoEntries = undoManager.GetUndo().UndoCount();
  const auto displayOf = [this](const ITieable* curve) {
    for (const auto& display : list.GetObjects()) {
      if (dynamic_cast<const ITieable*>(display->GetObject().get()) == curve)
        return display->GetPosition();
    }
    ADD_FAILURE() << "not on the page";
    return geom::Point<int>{};
  };
  const struct {
    const char* name;
    geom::Point<int> at;
  } rows[] = {{"tie", displayOf(a->GetTieRight().get())},
              {"slur", displayOf(b->GetSlurRight().get())},
              {"note", AnchorOf(c)}};
  auto tool = Make(kPointerTool);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    tool->LButtonDown(*dc, row.at, kMkLeftButton);
    tool->LButtonUp(*dc, row.at, 0);
    EXPECT_EQ(undoManager.GetUndo().UndoCount(), undoEntries);
    EXPECT_EQ(UndoName(), "Add Note");
    EXPECT_FALSE(undoManager.IsModified());
  }
}

// A placed note spaces its bar again: the position under the unmoved mouse, shown by the
// preview and the status line, follows the new spacing, and a click lands where it shows.
TEST_F(NoteEntryTest, AfterTheBarIsSpacedAgainTheShownBeatIsWhereTheClickLands) {
  properties.SetNoteType(kCrotchetType);
  auto tool = Make(kNoteTool);
  const auto beatFour = PointAt(upper, 720, 35);
  ASSERT_TRUE(tool->MouseMove(*dc, beatFour, 0));
  ASSERT_EQ(window.state.mousePos.tick, 720);
  // Spaced again: here by more room after the bar lines, in the program by the new note.
  display.spaceAfterBarLine = 2000;
  tool->UpdateUserCursor(2);
  Rebuild();
  tool->UpdateUserCursor(3);
  const Tick shown = window.state.mousePos.tick;
  ASSERT_NE(shown, 720) << "the new notes did not move beat 4 from " << beatFour.x << " to "
                        << PointAt(upper, 720, 35).x;
  EXPECT_TRUE(tool->IsUserCursorShown());
  ASSERT_TRUE(tool->LButtonDown(*dc, beatFour, 0));
  const auto notes = Notes();
  EXPECT_TRUE(std::ranges::any_of(
      notes,
      [&](const auto& note) { return note->GetPitch() == 35 + 6 && note->GetTick() == shown; }))
      << "the click did not land on the beat shown, " << shown;
}

// The marker stands at its tick, drawn where the page puts that tick; Space enters there, also
// between the ruler's marks, where the drawn x gives back a tick only to the nearest unit.
TEST_F(NoteEntryTest, SpaceWithSnappingOffEntersAtTheMarkersOwnTick) {
  context.snap = static_cast<int>(Snap::Off);
  properties.SetNoteType(kCrotchetType);
  auto tool = Make(kNoteTool);
  for (const Tick into : {40, 90, 130, 200, 330, 360, 370, 450, 600, 610, 700, 959}) {
    const Tick tick = BarTick(2) + into;
    SCOPED_TRACE(tick);
    const auto ruler = layout.GetRulerFromTick(tick);
    ASSERT_NE(ruler, nullptr);
    layout.SelectRuler(ruler);
    const auto at = MarkerPointOfPitch(layout, tick, upper, 37);
    ASSERT_TRUE(at.has_value());
    window.state.marker.point = *at;
    window.state.marker.shown = true;
    window.state.markerPos = CursorLocation(tick, ruler, upper, 37);
    ASSERT_TRUE(tool->LButtonDown(*dc, *at, 0));
    const auto note = OnlyNote();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetTick(), tick);
    EXPECT_EQ(note->GetPitch(), 37 + 6);
    song->Undo();
  }
}

}  // namespace
}  // namespace qv::test
