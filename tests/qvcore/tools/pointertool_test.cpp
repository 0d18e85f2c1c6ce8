// The pointer tool selecting, moving the marker, dragging and opening menus on the real song;
// a right click under another tool handed on to it.

#include "qvcore/view/pointertool.h"

#include <gtest/gtest.h>

#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/tools/toolfixture.h"
#include "qvcore/view/inputrouting.h"
#include "qvcore/view/markerplacement.h"

namespace qv::test {
namespace {

// Sends presses, moves and releases to the pointer tool and checks what they do to the selection,
// the marker, the notes and the menus. Each test starts with three laid-out notes at ticks 0, 240
// and 480 and an empty undo history, so a step found later comes from the test itself. The helpers
// keep the order of a real gesture: the left button flag is set on the press and the moves and
// gone on the release. The recording window and frame then show the marker clicks, mouse captures,
// popups and opened editors.
class PointerToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    first = AddNote(0, 41);
    second = AddNote(240, 43);
    third = AddNote(480, 45);
    // The notes need a layout before their anchors can be looked up, and clearing the history
    // afterwards removes whatever adding them recorded.
    Rebuild();
    song->ClearUndoHistory();
    tool = Make(kPointerTool);
  }
  bool Selected(const std::shared_ptr<Note>& note) const {
    return song->GetSelectList().Contains(note.get());
  }
  void Click(geom::Point<int> at, IMusicTool::Keys keys = 0) {
    tool->LButtonDown(*dc, at, keys | kMkLeftButton);
    tool->LButtonUp(*dc, at, keys);
  }
  // The end point gets a move of its own before the release. In a very short drag the halfway
  // point may still lie within the click tolerance, and then that second move is what starts the
  // drag.
  void Drag(geom::Point<int> from, geom::Point<int> to, IMusicTool::Keys keys = 0) {
    tool->LButtonDown(*dc, from, keys | kMkLeftButton);
    tool->MouseMove(*dc, {(from.x + to.x) / 2, (from.y + to.y) / 2}, keys | kMkLeftButton);
    tool->MouseMove(*dc, to, keys | kMkLeftButton);
    tool->LButtonUp(*dc, to, keys);
  }
  // A rectangle around the notes' anchors from a to b (inclusive).
  void RubberBand(const std::shared_ptr<Note>& a, const std::shared_ptr<Note>& b,
                  IMusicTool::Keys keys = 0) {
    // The band starts 60 left of and 200 above the notes, because a press on a head would drag
    // that note instead. The heights may come in either order, but a must not stand to the right
    // of b.
    const auto from = AnchorOf(a);
    const auto to = AnchorOf(b);
    Drag({from.x - 60, std::min(from.y, to.y) - 200}, {to.x + 60, std::max(from.y, to.y) + 200},
         keys);
  }

  std::shared_ptr<Note> first, second, third;
  std::shared_ptr<IMusicTool> tool;
};

TEST_F(PointerToolTest, APlainClickOnEmptyScoreMovesTheMarkerAndKeepsTheSelection) {
  song->GetSelectList().Add(first);
  const auto at = PointAt(upper, BarTick(3), 35);
  Click(at);
  ASSERT_EQ(window.markerClicks.size(), 1u);
  EXPECT_EQ(window.markerClicks[0], at);
  EXPECT_TRUE(Selected(first));
  // Zero captures means that the release gave back the mouse capture taken by the press.
  EXPECT_EQ(window.captures, 0);
}

using MarkerReach = PointerToolTest;

// Space enters where the marker stands: a click puts it only where the Note tool's click would
// place a note, never in the gap beyond a stave's third ledger line.
TEST_F(MarkerReach, APlainClickPutsTheMarkerOnlyWithinAStavesReach) {
  const struct {
    const char* name;
    int stavePosition;
    bool placed;
  } rows[] = {
      {"the middle line", 35, true},
      {"the third ledger line above", 45, true},
      {"far above the top line", 49, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    window.markerClicks.clear();
    Click(PointAt(upper, BarTick(3), row.stavePosition));
    EXPECT_EQ(window.markerClicks.size(), row.placed ? 1u : 0u);
  }
}

// The last bar of a system ends with room before its bar line: a click there, just before the
// bar line, puts the marker on that bar as a click further left does.
TEST_F(MarkerReach, AClickJustBeforeTheBarLineEndingASystemMovesTheMarker) {
  const auto ruler = layout.GetRulerFromTick(0);
  ASSERT_TRUE(ruler);
  // Snapping is off so that this is the exact x of the bar line.
  const auto endBar = ruler->GetXOfTick(ruler->GetEndTick(), RuleMarkType::Bar, Snap::Off);
  ASSERT_TRUE(endBar);
  const int roomStart = ruler->GetRightXPos();
  // Without this gap the x values below would not test the room before the bar line.
  ASSERT_LT(roomStart, *endBar) << "no room before the bar line";
  layout.SelectRuler(ruler);
  const int y = layout.GetYFromStavePosition(*ruler, StavePitch(upper, 35));
  // The marker is placed by the snapping code itself, so the ruler and tick checked below are its
  // results.
  window.placeMarker = [this](geom::Point<int> point, const std::shared_ptr<Stave>& stave) {
    return SnappedMarkerPosition(context, point, stave);
  };
  // Just left of the room, in the middle of it, and one unit before the bar line.
  for (const int x : {roomStart - 1, (roomStart + *endBar) / 2, *endBar - 1}) {
    SCOPED_TRACE(*endBar - x);
    window.markerClicks.clear();
    // Reset so that a position left by the previous x cannot satisfy the checks.
    window.state.markerPos = {};
    Click({x, y});
    EXPECT_EQ(window.markerClicks.size(), 1U);
    EXPECT_TRUE(window.state.markerPos.isValid);
    EXPECT_EQ(window.state.markerPos.ruler, ruler);
    // The end tick itself already belongs to the next system, so the marker has to stay below it,
    // and at most one bar of 960 ticks before it.
    EXPECT_LT(window.state.markerPos.tick, ruler->GetEndTick());
    EXPECT_GE(window.state.markerPos.tick, ruler->GetEndTick() - 960) << "in the system's last bar";
  }
  window.markerClicks.clear();
  Click({*endBar + 200, y});
  EXPECT_TRUE(window.markerClicks.empty()) << "beyond the system's end";
}

TEST_F(PointerToolTest, TheRubberBandSelectsInsideAndShiftAdds) {
  song->GetSelectList().Add(third);
  RubberBand(first, second);
  EXPECT_TRUE(Selected(first));
  EXPECT_TRUE(Selected(second));
  EXPECT_FALSE(Selected(third)) << "without Shift the band replaces the selection";
  // A band around a single note; with Shift it adds to the two notes already selected.
  RubberBand(third, third, kMkShift);
  EXPECT_TRUE(Selected(first));
  EXPECT_TRUE(Selected(third));
  // Back within the tolerance: a click, nothing selected anew.
  song->GetSelectList().DeselectAll();
  const auto at = PointAt(upper, BarTick(3), 35);
  tool->LButtonDown(*dc, at, kMkLeftButton);
  // This move goes far beyond the tolerance, yet the release back at the starting point still
  // makes the gesture a click.
  tool->MouseMove(*dc, {at.x + 300, at.y + 300}, kMkLeftButton);
  tool->LButtonUp(*dc, at, 0);
  EXPECT_EQ(song->GetSelectList().Size(), 0u);
  EXPECT_TRUE(NoUndo());
}

TEST_F(PointerToolTest, APressBecomesADragWhenTheMouseMovesTheTolerance) {
  // Up from the head by fewer pixels than the default tolerance of three, and by three.
  const struct {
    const char* name;
    int pixelsUp;
    bool moved;
    bool selected;
  } rows[] = {{"two pixels: a click", 2, false, true}, {"three pixels: a drag", 3, true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    song->GetSelectList().DeselectAll();
    const auto from = AnchorOf(first);
    // The tolerance is counted in device pixels, so the offset is subtracted there and the result
    // converted back to logical units. Up means a smaller y.
    const auto pressed = dc->LPtoDP(from);
    Drag(from, dc->DPtoLP({pressed.x, pressed.y - row.pixelsUp}));
    EXPECT_EQ(first->GetPitch() > 41, row.moved);
    // The two outcomes exclude each other: a click selects the note, while a drag of an unselected
    // note leaves it unselected.
    EXPECT_EQ(Selected(first), row.selected);
    // Puts the pitch back to 41 after a drag, as the next row would compare with it.
    if (first->GetPitch() != 41) song->Undo();
  }
}

// The selection goes from the first note to the first and second with Shift, to the second alone
// when Ctrl takes the first out, and to the third alone after a plain click. None of this is an
// undo step.
TEST_F(PointerToolTest, ClicksOnObjectsSelectAloneAndCtrlDeselects) {
  Click(AnchorOf(first));
  Click(AnchorOf(second), kMkShift);
  EXPECT_TRUE(Selected(first));
  EXPECT_TRUE(Selected(second));
  Click(AnchorOf(first), kMkControl);
  EXPECT_FALSE(Selected(first));
  EXPECT_TRUE(Selected(second));
  Click(AnchorOf(third));
  EXPECT_EQ(song->GetSelectList().Size(), 1u);
  EXPECT_TRUE(Selected(third));
  EXPECT_TRUE(NoUndo());
}

TEST_F(PointerToolTest, DraggingAnUnselectedNoteMovesItAloneThroughATemporarySelection) {
  // Selected beforehand to show that a drag without Shift does not carry the old selection along.
  song->GetSelectList().Add(third);
  const SongState before = State();
  Drag(AnchorOf(second), PointAt(upper, 720, 38));
  EXPECT_EQ(second->GetTick(), 720);
  EXPECT_EQ(second->GetPitch(), 38 + 6) << "treble clef: position 38 is pitch 44";
  EXPECT_EQ(first->GetTick(), 0);
  EXPECT_EQ(third->GetTick(), 480) << "the earlier selection was dropped, not moved";
  EXPECT_FALSE(Selected(second)) << "taken out of the selection again";
  EXPECT_FALSE(window.userCursor);
  EXPECT_EQ(window.captures, 0);
  ExpectOneStep(before, ResourceStrings::GetString(324));
}

// The offset of the dragged note applies to the whole selection. The second note goes from tick
// 240 to 480 and one step up from position 37, so the first goes from tick 0 to 240 and from pitch
// 41 to 42.
TEST_F(PointerToolTest, DraggingWithShiftMovesTheWholeSelection) {
  song->GetSelectList().Add(first);
  const SongState before = State();
  Drag(AnchorOf(second), PointAt(upper, 480, 37 + 1), kMkShift);
  EXPECT_EQ(second->GetTick(), 480);
  EXPECT_EQ(first->GetTick(), 240);
  EXPECT_EQ(first->GetPitch(), 41 + 1);
  ExpectOneStep(before, ResourceStrings::GetString(325));
}

TEST_F(PointerToolTest, ADoubleClickReachesTheObjectAndEndsThePress) {
  const auto orientation = first->GetProperties().at("orientation");
  const auto at = AnchorOf(first);
  tool->LButtonDown(*dc, at, kMkLeftButton);
  tool->LButtonDblClk(*dc, at, kMkLeftButton);
  EXPECT_EQ(window.captures, 0) << "the capture goes before an editor can open";
  // The double click has already ended the press, so this release finds nothing to complete.
  tool->LButtonUp(*dc, at, 0);
  EXPECT_NE(first->GetProperties().at("orientation"), orientation);
  EXPECT_TRUE(window.markerClicks.empty()) << "the release after a double click is no click";
}

TEST_F(PointerToolTest, TheMenuOverEmptyScoreAndNoMenuWhileTheButtonIsDown) {
  const auto at = PointAt(upper, BarTick(3), 35);
  EXPECT_TRUE(tool->RButtonDown(*dc, at, kMkRightButton));
  ASSERT_EQ(window.popups.size(), 1u);
  const auto& items = window.popups[0];
  ASSERT_EQ(items.size(), 24u);
  // Of the 24 entries 19 carry a command; the other five have command 0.
  EXPECT_EQ(std::ranges::count_if(items, [](const auto& item) { return item.command != 0; }), 19);
  EXPECT_EQ(items.front(), (PopupMenuItem{cmd::Cut, "Cut"}));
  EXPECT_EQ(items.back(), (PopupMenuItem{332, "Play Selected"}));
  const auto withTuplets = PointerMenuItems(true);
  // Tuplets add three entries, which moves the end of the menu to index 26.
  ASSERT_EQ(withTuplets.size(), 27u);
  EXPECT_EQ(withTuplets[25], (PopupMenuItem{220, "Hide"}));
  EXPECT_EQ(withTuplets[26], (PopupMenuItem{221, "Show"}));
  tool->LButtonDown(*dc, at, kMkLeftButton);
  // With the left button still down the right press is refused, and the popup count stays at one.
  EXPECT_FALSE(tool->RButtonDown(*dc, at, kMkLeftButton | kMkRightButton));
  EXPECT_EQ(window.popups.size(), 1u);
  tool->LButtonUp(*dc, at, 0);
}

TEST_F(PointerToolTest, ARightClickUnderAnotherToolEndsItAndReachesTheObjectAimedAt) {
  const auto noteTool = Make(kNoteTool);
  int selections = 0;
  // Stands for switching the program to the pointer tool: the router calls it and passes the click
  // to the tool it returns.
  const auto selectPointer = [&] {
    ++selections;
    return tool;
  };
  RouteRightClick(noteTool, selectPointer, *dc, AnchorOf(second), kMkRightButton);
  EXPECT_EQ(selections, 1);
  EXPECT_EQ(frame.edited, (std::vector<std::shared_ptr<MusicObjectImpl>>{second}))
      << "one right click opens the note's editor";
  // Over empty score it only ends note entry: no menu.
  RouteRightClick(noteTool, selectPointer, *dc, PointAt(upper, BarTick(3), 35), kMkRightButton);
  EXPECT_TRUE(window.popups.empty());
  EXPECT_EQ(frame.edited.size(), 1u);
  // Under the pointer the click is the pointer's own, once.
  RouteRightClick(tool, selectPointer, *dc, AnchorOf(third), kMkRightButton);
  // One more editor and not two: a click that is already the pointer's must not be delivered a
  // second time.
  EXPECT_EQ(frame.edited.size(), 2u);
  EXPECT_EQ(frame.edited.back(), third);
}

using PointerDragAlone = PointerToolTest;

// An ornament goes through its own move operation, so the step carries its name and not that of a
// note move.
TEST_F(PointerDragAlone, AnOrnamentDraggedAloneOpensItsOwnMoveStep) {
  const auto ornament =
      MakeOrnament(&context, song, &notifier, &undoManager, track, upper, 240, 31, 116);
  song->AddToList(ornament);
  Rebuild();
  song->ClearUndoHistory();
  geom::Point<int> at;
  // The press needs the drawn position, which comes from the ornament's entry in the display list,
  // so the layout has to be rebuilt first.
  for (const auto& display : list.GetObjects()) {
    if (display->GetObject() == ornament) at = display->GetPosition();
  }
  const SongState before = State();
  Drag(at, PointAt(upper, 720, 31));
  EXPECT_EQ(ornament->GetTick(), 720);
  ExpectOneStep(before, "Move Ornament");
}

// A drag without Shift takes the note out of the selection at the end, even if it was selected
// before the press.
TEST_F(PointerDragAlone, ASelectedNoteDraggedAloneLeavesTheSelection) {
  song->GetSelectList().Add(second);
  Drag(AnchorOf(second), PointAt(upper, 720, 38));
  EXPECT_EQ(second->GetTick(), 720);
  EXPECT_FALSE(Selected(second));
}

}  // namespace
}  // namespace qv::test
