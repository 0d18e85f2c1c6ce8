/*
 * Checks how ties, slurs and beams are made from the selected notes. Each test adds notes, selects
 * them, often out of time order, and calls one edit with a callback that answers link warnings. It
 * then looks at the links on the notes, the names of the operations started and what is left of
 * the selection.
 */
#include "qvcore/edits/connectoredits.h"

#include <gtest/gtest.h>

#include "qvcore/model/songeditsfixture.h"

namespace qv::test {
namespace {

class ConnectorEditsTest : public SongEditsTest {
 protected:
  // Answers yes to whatever warning code it is given.
  LinkWarningFn accept = [](int) { return true; };
};

TEST_F(ConnectorEditsTest, RefusedTieLeavesThePreviousNoteForTheNextOne) {
  const auto first = AddNote(0);
  const auto otherTrack = AddNote(240, 35, 120, 1);
  const auto last = AddNote(480);
  // Selected in reverse, but handled in time order. The tie from first to otherTrack is refused
  // although the callback accepts, and first stays the note to tie from, so it reaches last.
  // Moving on to otherTrack after the refusal would lose that tie.
  Select(last, otherTrack, first);

  ConnectorEdits::TieSelectedNotes(*song, 0, accept);
  EXPECT_EQ(Operations(), std::vector<std::string>{"Tie Selected Notes"});
  ASSERT_TRUE(first->GetTieRight());
  EXPECT_EQ(first->GetTieRight()->GetTieTo(), last);
  EXPECT_FALSE(otherTrack->GetTieLeft());
  EXPECT_EQ(song->SelectionSize(), 0U);

  song->Undo();
  EXPECT_FALSE(first->GetTieRight());
  EXPECT_FALSE(last->GetTieLeft());
}

TEST_F(ConnectorEditsTest, FlipModeTurnsEachNewTie) {
  const auto first = AddNote(0);
  const auto second = AddNote(240);
  Select(first, second);
  ConnectorEdits::TieSelectedNotes(*song, 0, accept);
  // Kept as the reference, since the second pair is compared with this direction and not with a
  // fixed value. Tying also empties the selection, so the next call sees the new pair alone.
  const int unflipped = first->GetTieRight()->GetOrientation();

  const auto third = AddNote(0, 37, 120, 0, 1);
  const auto fourth = AddNote(240, 37, 120, 0, 1);
  Select(third, fourth);
  ConnectorEdits::TieSelectedNotes(*song, 1, accept);
  EXPECT_EQ(third->GetTieRight()->GetOrientation(), unflipped == 0 ? 1 : 0);
}

TEST_F(ConnectorEditsTest, SlurJoinsEarliestToLatest) {
  const auto first = AddNote(0);
  const auto middle = AddNote(240);
  const auto last = AddNote(480);
  // The order of selection must not matter: the slur runs from tick 0 to tick 480, not from middle
  // to first.
  Select(middle, last, first);
  ConnectorEdits::SlurSelectedNotes(*song, 0, accept);
  EXPECT_EQ(Operations(), std::vector<std::string>{"Slur Selected Notes"});
  ASSERT_TRUE(first->GetSlurRight());
  EXPECT_EQ(first->GetSlurRight()->GetTieTo(), last);
  EXPECT_EQ(song->SelectionSize(), 0U);
}

TEST_F(ConnectorEditsTest, SlurOfOneNoteIsRefusedByTheNote) {
  const auto only = AddNote(0);
  Select(only);
  std::vector<int> refusals;
  ConnectorEdits::SlurSelectedNotes(*song, 0, [&](int code) {
    refusals.push_back(code);
    return false;
  });
  EXPECT_FALSE(only->GetSlurRight());
  EXPECT_EQ(refusals, std::vector<int>{linkcode::kLinkToItself});
  // The operation has been started by the time the note refuses the link, so its name is there
  // although no slur was made.
  EXPECT_EQ(Operations(), std::vector<std::string>{"Slur Selected Notes"});
}

TEST_F(ConnectorEditsTest, SlurWithoutTimedObjectsStartsNothing) {
  // A note at kNoTick has no place in time, so there is no earliest or latest note and the edit
  // stops before starting an operation.
  Select(AddNote(kNoTick));
  ConnectorEdits::SlurSelectedNotes(*song, 0, accept);
  EXPECT_TRUE(Operations().empty());
}

TEST_F(ConnectorEditsTest, BeamPutsEveryBeamableNoteOnTheAnchorsBeam) {
  const auto unbeamable = AddNote(0);
  unbeamable->beamable = false;
  const auto first = AddNote(120);
  const auto second = AddNote(240);
  const auto third = AddNote(360);
  Select(unbeamable, first, second, third);
  ConnectorEdits::BeamSelectedNotes(*song, 0, accept);
  EXPECT_EQ(Operations(), std::vector<std::string>{"Beam Selected Notes"});
  // The unbeamable note is the earliest but cannot be the anchor, so the beam is taken from the
  // first beamable one, at tick 120.
  const auto beam = first->GetBeam();
  ASSERT_TRUE(beam);
  EXPECT_EQ(second->GetBeam(), beam);
  EXPECT_EQ(third->GetBeam(), beam);
  EXPECT_FALSE(unbeamable->GetBeam());
  EXPECT_EQ(song->SelectionSize(), 0U);
}

TEST_F(ConnectorEditsTest, BeamNeedsTwoBeamableNotes) {
  const auto beamable = AddNote(0);
  const auto unbeamable = AddNote(120);
  unbeamable->beamable = false;
  Select(beamable, unbeamable);
  ConnectorEdits::BeamSelectedNotes(*song, 0, accept);
  // With one beamable note the edit gives up early: no operation is started and the selection
  // stays, unlike after a beam that was made.
  EXPECT_TRUE(Operations().empty());
  EXPECT_FALSE(beamable->GetBeam());
  EXPECT_EQ(song->SelectionSize(), 2U);
}

}  // namespace
}  // namespace qv::test
