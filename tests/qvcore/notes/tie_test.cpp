/*
 * Checks ties, and slurs beside them, on notes in a song: shape setters, end changes, defaults,
 * drawing sizes, selection, disconnection and release of memory. A setter stores a value, records
 * a snapshot for undo and announces the change through the notifier, so the tests watch the value,
 * the undo count and the events. Links run both ways between a note and its connector, and the
 * later tests take one side away and look at the other.
 */
#include "qvcore/notes/tie.h"

#include <gtest/gtest.h>

#include "linkfixture.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/selectcriteria.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/slur.h"

namespace qv::test {
namespace {

class TieTest : public LinkFixture {
 protected:
  // Counts Changed events for this one object since the records were last cleared; a true
  // comparison adds 1.
  int ChangedCount(const IPersistable* object) const {
    int count = 0;
    for (const auto& event : notifier.objectEvents) {
      count += event.action == ActionType::Changed && event.object == object;
    }
    return count;
  }
};

TEST_F(TieTest, ShapeSettersClampToTheDefaultLimitsAndUndoRestoresThem) {
  const auto tie = std::dynamic_pointer_cast<Tie>(TieOf(At(0), At(120)));
  ASSERT_TRUE(tie);
  using Setter = void (Tie::*)(int);
  using Getter = int (Tie::*)() const;
  // Rows pass a value outside the range and expect the nearest limit: gaps 0 to 50, mid offset 5
  // to 100, and -200 and 200 as the horizontal limits.
  const struct {
    const char* name;
    Setter set;
    Getter get;
    int value;
    int stored;
  } rows[] = {
      {"start gap below 0", &Tie::SetStartGap, &Tie::GetStartGap, -3, 0},
      {"start gap above 50", &Tie::SetStartGap, &Tie::GetStartGap, 80, 50},
      {"end gap above 50", &Tie::SetEndGap, &Tie::GetEndGap, 80, 50},
      {"mid offset below 5", &Tie::SetMidOffset, &Tie::GetMidOffset, 0, 5},
      {"mid offset above 100", &Tie::SetMidOffset, &Tie::GetMidOffset, 250, 100},
      {"end offset below -200", &Tie::SetEndHorizOffset, &Tie::GetEndHorizOffset, -500, -200},
      {"start offset above 200", &Tie::SetStartHorizOffset, &Tie::GetStartHorizOffset, 500, 200},
  };
  const auto before = PropertiesOf(tie);
  StartEdit();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ((*tie).*row.set)(row.value);
    EXPECT_EQ(((*tie).*row.get)(), row.stored);
  }
  // Undo restores the stored state without clamping it: a new tie's mid offset is 4, below the
  // setter's minimum of 5.
  song->Undo();
  EXPECT_EQ(PropertiesOf(tie), before);
}

TEST_F(TieTest, TheUnchangedTestComparesTheValueAsGiven) {
  const auto tie = std::dynamic_pointer_cast<Tie>(TieOf(At(0), At(120)));
  tie->SetStartGap(50);
  StartEdit();
  notifier.ClearRecords();
  const auto entries = undo.GetUndo().UndoCount();
  tie->SetStartGap(50);
  EXPECT_EQ(undo.GetUndo().UndoCount(), entries);
  EXPECT_EQ(ChangedCount(tie.get()), 0);

  tie->SetStartGap(60);  // differs before the clamp: snapshot and notice, value stays 50
  EXPECT_EQ(undo.GetUndo().UndoCount(), entries + 1);
  EXPECT_EQ(ChangedCount(tie.get()), 1);
  EXPECT_EQ(tie->GetStartGap(), 50);

  // On a track that is not editable the setters do nothing: the mid offset keeps its default 4 and
  // the count of notices stays at 1.
  track->SetEditable(false);
  tie->SetMidOffset(30);
  tie->SetOrientation(1 - tie->GetOrientation());
  EXPECT_EQ(tie->GetMidOffset(), 4);
  EXPECT_EQ(ChangedCount(tie.get()), 1);
}

TEST_F(TieTest, EndsChangeOnlyForAnotherObject) {
  const auto a = At(0);
  const auto b = At(120);
  const auto tie = TieOf(a, b);
  StartEdit();
  const auto entries = undo.GetUndo().UndoCount();
  tie->SetTieTo(b);
  EXPECT_EQ(undo.GetUndo().UndoCount(), entries);
  // The tie's own start note serves here simply as an object other than b, so the call counts as a
  // change.
  tie->SetTieTo(a);
  EXPECT_EQ(tie->GetTieTo(), a);
  EXPECT_EQ(undo.GetUndo().UndoCount(), entries + 1);
}

TEST_F(TieTest, AttachMakesTiesAndSlursOppositeTheStemWithTheirDefaultShapes) {
  const auto a = At(0);
  const auto b = At(120);
  a->SetOrientation(Orientation::Up);
  const auto tie = std::dynamic_pointer_cast<Tie>(TieOf(a, b));
  ASSERT_TRUE(tie);
  // Stem up puts the tie on side 0, below; once the stem is turned down, the slur gets side 1.
  EXPECT_EQ(tie->GetOrientation(), 0);
  EXPECT_EQ((std::vector{tie->GetStartGap(), tie->GetEndGap(), tie->GetMidOffset()}),
            (std::vector{2, 2, 4}));
  EXPECT_EQ(tie->GetClassName(), "Tie");
  EXPECT_EQ(tie->GetObjectClass(), 338);
  EXPECT_EQ(tie->GetListType(), 2);
  EXPECT_TRUE(song->Contains(tie));

  a->SetOrientation(Orientation::Down);
  ASSERT_TRUE(ConnectorAttacher(*a).AddSlur(b, {}));
  const auto slur = std::dynamic_pointer_cast<Slur>(a->GetSlurRight());
  ASSERT_TRUE(slur);
  EXPECT_EQ(slur->GetOrientation(), 1);
  EXPECT_EQ((std::vector{slur->GetStartGap(), slur->GetEndGap(), slur->GetMidOffset()}),
            (std::vector{5, 5, 20}));
  EXPECT_EQ(slur->GetObjectClass(), 325);
  EXPECT_EQ(b->GetSlurLeft(), slur);
}

TEST_F(TieTest, CurveThicknessAndHeightFollowTheLineGap) {
  const auto tie = std::dynamic_pointer_cast<Tie>(TieOf(At(0), At(120)));
  EXPECT_EQ(tie->GetCurveThickness(), 2);
  // The tie reads the gap from the shared context when asked, so this affects a tie that already
  // exists. Thickness falls to 0 at a small gap, and height takes its sign from the side.
  context.lineGap = 3;
  EXPECT_EQ(tie->GetCurveThickness(), 0);
  context.lineGap = 16;
  tie->SetOrientation(0);
  EXPECT_EQ(tie->GetCurveHeight(), 6);
  tie->SetOrientation(1);
  EXPECT_EQ(tie->GetCurveHeight(), -6);
}

TEST_F(TieTest, SelectedWithEitherEndAndNamesAGoneEndZero) {
  const auto a = At(0);
  auto b = At(120);
  const auto tie = TieOf(a, b);
  const auto& selection = song->GetSelectList();
  // Nothing is selected yet, so the tie must stay out; it joins once one of its end notes is
  // selected.
  tie->SelectSpecial({});
  EXPECT_FALSE(selection.Contains(static_cast<const ISelectable*>(tie.get())));
  Select(a);
  tie->SelectSpecial({});
  EXPECT_TRUE(selection.Contains(static_cast<const ISelectable*>(tie.get())));

  song->ClearSelection();
  undo.Enable(false);  // removed without disconnecting, so the tie's end expires
  song->DetachFromList(b, 2);
  undo.Enable(true);
  // The history and the local b could still keep the note alive, so both let go before the tie is
  // asked for its ends.
  song->ClearUndoHistory();
  b.reset();
  EXPECT_EQ(tie->GetProperties().at("tieTo"), "0");
  EXPECT_EQ(tie->GetProperties().at("tieFrom"), std::to_string(a->GetId()));
  EXPECT_FALSE(tie->IsOnSingleStave());
}

// A tie's end may meanwhile hold another tie in that link: removing the first must not cut it.
TEST_F(TieTest, DisconnectClearsOnlyTheLinksThatPointBack) {
  const auto a = At(0);
  const auto b = At(120);
  const auto c = At(240);
  const auto first = TieOf(a, b);
  ASSERT_TRUE(ConnectorAttacher(*c).AddSlur(b, {}));
  const auto other = std::make_shared<Tie>(
      ConnectorOwner{&context, song, &notifier, &undo, track, stave}, c, b, CurveShape{});
  // The first tie still ends at b while b's left link names the other one, so disconnecting must
  // compare before it clears.
  b->SetTieLeft(other);

  first->Disconnect();
  EXPECT_FALSE(a->GetTieRight());
  EXPECT_EQ(b->GetTieLeft(), other);
  EXPECT_TRUE(b->GetSlurLeft()) << "a tie never touches slur links";
}

// Notes own their connectors; connectors and beams only point back. Dropping the notes frees all.
TEST_F(TieTest, LinkedNotesAndConnectorsAreFreedTogether) {
  const ConnectorOwner owner{&context, song, &notifier, &undo, track, stave};
  // Makes a note without adding it to the song, so no song list keeps it alive.
  const auto loose = [&](Tick tick) {
    NoteFields fields;
    fields.tick = tick;
    fields.duration = 120;
    return MakeNote(&context, song, &notifier, &undo, std::move(fields));
  };
  auto a = loose(0);
  auto b = loose(120);
  auto tie = std::make_shared<Tie>(owner, a, b, CurveShape{});
  auto beam = std::make_shared<Beam>(owner, 43, 45, Beam::kUp);
  a->SetTieRight(tie);
  b->SetTieLeft(tie);
  for (const auto& note : {a, b}) {
    note->SetBeam(beam);
    beam->AddNote(note);
  }
  const std::weak_ptr<Note> weakNote = a;
  const std::weak_ptr<ITie> weakTie = tie;
  const std::weak_ptr<Beam> weakBeam = beam;
  tie.reset();
  beam.reset();
  EXPECT_FALSE(weakTie.expired()) << "held by the notes";
  // Both notes hold the tie and the beam, so these go only with the second note. A strong
  // reference back to a note would keep the ring alive.
  a.reset();
  b.reset();
  EXPECT_TRUE(weakNote.expired());
  EXPECT_TRUE(weakTie.expired());
  EXPECT_TRUE(weakBeam.expired());
}

TEST_F(TieTest, DoubleClickFlipsAsOneOperationEachTime) {
  const auto tie = TieOf(At(0), At(120));
  const int side = tie->GetOrientation();
  tie->LButtonDblClk();
  EXPECT_EQ(tie->GetOrientation(), 1 - side);
  EXPECT_EQ(undo.GetUndo().GetUndoName(), "Flip Tie");
  tie->LButtonDblClk();
  EXPECT_EQ(tie->GetOrientation(), side);
  // Undo takes back the second flip alone; the first stays in the history under the same name.
  song->Undo();
  EXPECT_EQ(tie->GetOrientation(), 1 - side);
  EXPECT_EQ(undo.GetUndo().GetUndoName(), "Flip Tie");
}

}  // namespace
}  // namespace qv::test
