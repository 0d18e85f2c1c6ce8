// The song's whole-selection link edits, run on the real beams, ties and slurs.

#include <gtest/gtest.h>

#include "linkfixture.h"
#include "qvcore/edits/connectoredits.h"
#include "qvcore/edits/selectionedits.h"
#include "qvcore/model/quantisesettings.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/slur.h"

namespace qv::test {
namespace {

class SongLinkEditsTest : public LinkFixture {
 protected:
  // Selects the notes as it creates them and returns them in the order given, so a test can
  // address them by index whatever the selection's own order.
  std::vector<std::shared_ptr<Note>> SelectedNotes(const std::vector<std::pair<Tick, int>>& at) {
    std::vector<std::shared_ptr<Note>> notes;
    for (const auto& [tick, pitch] : at) {
      notes.push_back(At(tick, pitch));
      Select(notes.back());
    }
    return notes;
  }
  // Returns true for any code, so a link that is still refused was not turned down by this
  // callback.
  static bool Accept(int) { return true; }
};

TEST_F(SongLinkEditsTest, TieSelectedNotesChainsThemAndUndoTakesTheTiesAway) {
  const auto notes = SelectedNotes({{0, 35}, {120, 35}, {240, 35}});
  const auto before = PropertiesOf(notes[0], notes[1], notes[2]);
  ConnectorEdits::TieSelectedNotes(*song, 0, Accept);
  const auto first = std::dynamic_pointer_cast<Tie>(notes[0]->GetTieRight());
  const auto second = std::dynamic_pointer_cast<Tie>(notes[1]->GetTieRight());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetTieTo(), notes[1]);
  EXPECT_EQ(second->GetTieTo(), notes[2]);
  EXPECT_EQ(notes[2]->GetTieLeft(), second);

  // One undo takes away both ties, so the command has to record them as one operation.
  song->Undo();
  EXPECT_EQ(PropertiesOf(notes[0], notes[1], notes[2]), before);
  EXPECT_FALSE(song->Contains(first));
  EXPECT_FALSE(song->Contains(second));
}

TEST_F(SongLinkEditsTest, SlurSelectedNotesFlipsOnRequest) {
  const auto notes = SelectedNotes({{0, 35}, {120, 37}, {240, 39}});
  notes[0]->SetOrientation(Orientation::Up);
  ConnectorEdits::SlurSelectedNotes(*song, 1, Accept);
  const auto slur = std::dynamic_pointer_cast<Slur>(notes[0]->GetSlurRight());
  ASSERT_TRUE(slur);
  // A single slur spans the selection from first note to last, unlike ties, which link neighbours.
  EXPECT_EQ(slur->GetTieTo(), notes[2]);
  EXPECT_EQ(slur->GetOrientation(), 1) << "below a stem-up note, then flipped";
}

TEST_F(SongLinkEditsTest, BeamSelectedNotesPlacesOneBeamAndUndoRemovesIt) {
  for (const auto& note : SelectedNotes({{0, 35}, {120, 42}, {240, 35}})) {
    note->SetOrientation(Orientation::Up);
  }
  const auto notes = song->GetSelectList().GetObjects();
  const auto first = std::dynamic_pointer_cast<Note>(notes.front());
  const auto before = PropertiesOf(first);
  std::vector<int> warnings;
  ConnectorEdits::BeamSelectedNotes(*song, 0, [&warnings](int code) {
    warnings.push_back(code);
    return true;
  });
  EXPECT_TRUE(warnings.empty()) << "the first note is not beamed to itself";
  const auto beam = std::dynamic_pointer_cast<Beam>(first->GetBeam());
  ASSERT_TRUE(beam);
  EXPECT_EQ(beam->NoteCount(), 3);
  // Both ends lie level at 50, eight steps above the highest note, 42, though the outer notes are
  // at 35.
  EXPECT_EQ(beam->GetLeftPitch(), 50);
  EXPECT_EQ(beam->GetRightPitch(), 50);

  song->Undo();
  EXPECT_FALSE(song->Contains(beam));
  EXPECT_EQ(PropertiesOf(first), before);
}

// Two rounds: the first moves one note of three away and the beam shrinks to two notes; the second
// moves another, and the beam leaves the song with the remaining note's link cleared.
TEST_F(SongLinkEditsTest, AutoBeamTakesANoteOnAnotherStaveOutOfItsBeam) {
  const auto notes = SelectedNotes({{0, 35}, {120, 37}, {240, 39}});
  const auto beam = BeamOf(notes, Beam::kUp);
  for (const auto& note : notes) Select(note);
  notes[2]->SetStave(NewStave("Bass", 1, 1));
  SelectionEdits::AutoBeam(*song);
  EXPECT_EQ(beam->NoteCount(), 2);
  EXPECT_FALSE(notes[2]->GetBeam());
  EXPECT_EQ(beam->GetRightPitch(), 45) << "re-beamed over the two left";

  notes[1]->SetStave(notes[2]->GetStave());
  SelectionEdits::AutoBeam(*song);
  EXPECT_FALSE(song->Contains(beam)) << "a beam of one note goes";
  EXPECT_FALSE(notes[0]->GetBeam());
}

TEST_F(SongLinkEditsTest, VisualQuantiseRewritesEverySelectedNote) {
  const auto notes = SelectedNotes({{890, 35}, {1920, 40}});
  notes[1]->SetDuration(360, false);
  SelectionEdits::VisualQuantise(*song, {false, 60, 1, 2}, 240);
  EXPECT_FALSE(song->Contains(notes[0]));
  EXPECT_FALSE(song->Contains(notes[1]));
  int pieces = 0;
  int ties = 0;
  // Each of the two notes is replaced by two pieces, and each pair needs one tie to join it, hence
  // four notes and two ties. The comparisons add 1 for a matching object.
  for (const auto& [key, object] : song->GetNoteList()) pieces += object->GetObjectType() == 15;
  for (const auto& [key, object] : song->GetExtrasList()) ties += object->GetObjectType() == 7;
  EXPECT_EQ(pieces, 4) << "60 + 120 across the bar line, 240 + 120 preferring ties";
  EXPECT_EQ(ties, 2);
}

TEST_F(SongLinkEditsTest, NoCommandClosesALoopOfTies) {
  const auto a = At(240);
  const auto b = At(360);
  const auto tie = TieOf(a, b);
  b->SetTick(0);  // Edit Note's position: b now sounds before a, still tied from it
  Select(a);
  Select(b);
  std::vector<int> refusals;
  // In playing order the new tie would run from b at tick 0 to a at 240, against the tie already
  // there. The command reports one code and sets neither link, even though the callback returns
  // true.
  ConnectorEdits::TieSelectedNotes(*song, 0, [&](int code) {
    refusals.push_back(code);
    return true;
  });
  EXPECT_FALSE(b->GetTieRight()) << "b -> a would close a -> b -> a";
  EXPECT_FALSE(a->GetTieLeft());
  EXPECT_EQ(refusals, std::vector<int>{linkcode::kOtherAlreadyLinkedLeft});
  // The existing tie does not block a slur from a to b, but once that slur is there the reverse
  // one is refused.
  EXPECT_TRUE(ConnectorAttacher(*a).AddSlur(b, Accept));
  EXPECT_FALSE(ConnectorAttacher(*b).AddSlur(a, Accept)) << "slurs keep to the same rule";
  EXPECT_EQ(a->GetTieRight(), tie);
}

TEST_F(SongLinkEditsTest, SelectingAttachedNotesStopsOnALoopReadFromAFile) {
  const auto a = At(0);
  const auto b = At(120);
  const auto forward = TieOf(a, b);
  // Built and linked by hand, because the tie command refuses to close the loop.
  const auto back = std::make_shared<Tie>(
      ConnectorOwner{&context, song, &notifier, &undo, track, stave}, b, a, CurveShape{});
  song->AddToList(back);
  b->SetTieRight(back);
  a->SetTieLeft(back);
  // The links form a ring, so following them ends only if the walk stops at something it has
  // already reached.
  b->SelectAttachedNotes();
  auto& selection = song->GetSelectList();
  for (const auto& object : std::vector<std::shared_ptr<MusicObjectImpl>>{a, b, forward, back}) {
    EXPECT_TRUE(selection.Contains(static_cast<const ISelectable*>(object.get())));
  }
  // A count of four also rules out an object being added twice on the way round.
  EXPECT_EQ(selection.GetObjects().size(), 4U);
}

}  // namespace
}  // namespace qv::test
