// The tie, slur, tuplet and beam tools joining notes of the real song.

#include <gtest/gtest.h>

#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/ibeam.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/itie.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/tools/toolfixture.h"

namespace qv::test {
namespace {

// The state without object ids (a new tie has a new id) and the links naming them.
SongState WithoutIds(SongState state) {
  // The state came in by value, so the caller's snapshot keeps its ids. Erasing a key that an
  // object does not have does nothing.
  for (auto& properties : state) {
    properties.erase("id");
    properties.erase("links");
  }
  return state;
}

class LinkToolTest : public ToolTest {
 protected:
  // Notes on the page, the undo history empty.
  void Ready() {
    Rebuild();
    // This drops the steps that added the notes, so NoUndo and ExpectOneStep judge only what the
    // tool does afterwards.
    song->ClearUndoHistory();
  }
  void DragBetween(const std::shared_ptr<IMusicTool>& tool, const std::shared_ptr<Note>& from,
                   const std::shared_ptr<Note>& to) {
    const auto a = AnchorOf(from);
    const auto b = AnchorOf(to);
    tool->LButtonDown(*dc, a, kMkLeftButton);
    // The first move goes to a point 50 off the middle of the line between the notes, so the drag
    // leaves the start note before it reaches the target. The release passes 0 because the button
    // is no longer held.
    tool->MouseMove(*dc, {(a.x + b.x) / 2, (a.y + b.y) / 2 + 50}, kMkLeftButton);
    tool->MouseMove(*dc, b, kMkLeftButton);
    tool->LButtonUp(*dc, b, 0);
  }
};

TEST_F(LinkToolTest, ATieDraggedBackwardsIsTheSameTie) {
  const auto first = AddNote(0, 41);
  const auto second = AddNote(240, 41);
  Ready();
  const SongState before = State();
  auto tool = Make(4);
  DragBetween(tool, first, second);
  ASSERT_TRUE(first->GetTieRight());
  // The result is kept before the undo, since the second drag must be compared with it. The same
  // tool object makes both ties, so it must be ready for a new drag after the first.
  const SongState forwards = WithoutIds(State());
  ExpectOneStep(before, "Tie Notes");
  song->Undo();
  song->ClearUndoHistory();
  DragBetween(tool, second, first);
  EXPECT_EQ(WithoutIds(State()), forwards);
  // Although the drag began at the second note, the tie still runs from the earlier note to the
  // later one.
  EXPECT_EQ(first->GetTieRight()->GetTieTo().get(), second.get());
  EXPECT_EQ(window.captures, 0);
  EXPECT_TRUE(box.texts.empty());
}

TEST_F(LinkToolTest, AStartOnANoteTiedBothWaysIsRefusedWithoutTheMouseHeld) {
  const auto a = AddNote(0, 41);
  const auto b = AddNote(240, 41);
  const auto c = AddNote(480, 41);
  // These two ties leave b with one on each side, so it has no free side to start from.
  ASSERT_TRUE(ConnectorAttacher(*a).AddTie(b, [](int) { return true; }));
  ASSERT_TRUE(ConnectorAttacher(*b).AddTie(c, [](int) { return true; }));
  Ready();
  auto tool = Make(4);
  tool->LButtonDown(*dc, AnchorOf(b), kMkLeftButton);
  EXPECT_EQ(window.captures, 0) << "released before the box";
  ASSERT_EQ(box.texts.size(), 1u);
  EXPECT_EQ(box.texts[0], "Can't tie from that object.");
  // The release after a refused press must not make a tie either, which the empty undo history
  // confirms.
  tool->LButtonUp(*dc, AnchorOf(b), 0);
  EXPECT_TRUE(NoUndo());
}

TEST_F(LinkToolTest, TheNonConsecutiveQuestionIsSkippedWhenSwitchedOff) {
  for (const bool askFirst : {true, false}) {
    SCOPED_TRACE(askFirst ? "asked" : "switched off");
    // The second pass uses notes 1920 ticks further on, clear of the tie made in the first. Both
    // pairs are 720 apart, so only the setting differs.
    const auto first = AddNote(askFirst ? 0 : 1920, 41);
    const auto later = AddNote(askFirst ? 720 : 2640, 41);
    Ready();
    // The list of warnings is shared by both passes, so the first pass's question must not be
    // counted again.
    frame.warnings.clear();
    sharedConfig->SetBool("Warnings.TieUnconsecutiveNotes", askFirst);
    DragBetween(Make(4), first, later);
    EXPECT_TRUE(first->GetTieRight());
    EXPECT_EQ(frame.warnings.size(), askFirst ? 1u : 0u);
    if (askFirst) {
      EXPECT_EQ(frame.warnings[0], "Notes are not consecutive. Tie anyway?");
    }
  }
}

TEST_F(LinkToolTest, TheInvertedBeamFlipsTheBeamItMade) {
  const auto first = AddNote(0, 41, 120);
  const auto second = AddNote(120, 43, 120);
  const auto crotchet = AddNote(240, 43, 240);
  Ready();
  DragBetween(Make(10), first, second);
  ASSERT_TRUE(first->GetBeam());
  // The plain tool's orientation is the measure for the inverted one, so its beam is made first
  // and then undone on the same notes.
  const int plain = first->GetBeam()->GetOrientation();
  song->Undo();
  ASSERT_FALSE(first->GetBeam());
  song->ClearUndoHistory();
  const SongState before = State();
  DragBetween(Make(11), first, second);
  ASSERT_TRUE(first->GetBeam());
  EXPECT_EQ(first->GetBeam()->GetOrientation(), plain == 0 ? 1 : 0);
  // Making the beam and flipping it must be one step, so that no undo stops at the unflipped beam.
  ExpectOneStep(before, "Beam Notes");
  // A crotchet has no tail: refused at the start, nothing flipped.
  box.texts.clear();
  DragBetween(Make(11), crotchet, second);
  EXPECT_EQ(box.texts, std::vector<std::string>{"Can't beam from that object."});
}

TEST_F(LinkToolTest, ATupletFromTwoNotesAsksItsEditorAndCancelMakesNothing) {
  const auto first = AddNote(0, 41, 160);
  AddNote(160, 43, 160);
  const auto last = AddNote(320, 45, 160);
  Ready();
  const SongState before = State();
  // The answer is for the tuplet editor: false cancels it. The state is then compared with ids
  // included, because nothing may have been made.
  frame.answers = {false};
  DragBetween(Make(8), first, last);
  ASSERT_EQ(frame.edited.size(), 1u);
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(NoUndo());
  frame.answers = {true};
  // This drag runs from last to first, yet the triplet still begins at the first note. The
  // snapshot from before the cancelled try still holds, as that try changed nothing.
  DragBetween(Make(8), last, first);
  EXPECT_TRUE(first->GetTripletRight());
  ExpectOneStep(before, "Triplet Notes");
}

TEST_F(LinkToolTest, ARubberBandSlursTheSelection) {
  const auto first = AddNote(0, 41);
  AddNote(240, 43);
  const auto last = AddNote(480, 45);
  Ready();
  const SongState before = State();
  auto tool = Make(6);
  const auto a = AnchorOf(first);
  const auto b = AnchorOf(last);
  // The press is 60 left of and 300 above the first anchor, and the release is as far beyond the
  // last one on the other side. It thus starts off the notes and draws a band around all three
  // instead of dragging from one.
  tool->LButtonDown(*dc, {a.x - 60, a.y - 300}, kMkLeftButton);
  tool->MouseMove(*dc, {b.x + 60, b.y + 300}, kMkLeftButton);
  tool->LButtonUp(*dc, {b.x + 60, b.y + 300}, 0);
  EXPECT_TRUE(first->GetSlurRight());
  EXPECT_FALSE(UndoName().empty());
  song->Undo();
  // Ids are compared too, so one undo must remove the slur and its links completely.
  EXPECT_EQ(State(), before);
}

}  // namespace
}  // namespace qv::test
