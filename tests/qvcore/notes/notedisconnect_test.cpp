// A deleted note takes its ties, slurs, tuplets and beam out of the song with it, and undo
// brings every link back.

#include <gtest/gtest.h>

#include "linkfixture.h"
#include "qvcore/model/quantisesettings.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/triplet.h"

namespace qv::test {
namespace {

// The detach mode after which Undo can bring the note and its links back.
constexpr int kRecordedDetach = 2;

class NoteDisconnectTest : public LinkFixture {
 protected:
  // Answers true to whatever code the attacher passes, so no question it asks holds up a link.
  static bool Accept(int) { return true; }

  // Taking the common base type lets one loop check notes, ties, slurs, tuplets and beams alike.
  bool InSong(const std::shared_ptr<MusicObjectImpl>& object) const {
    return song->Contains(std::static_pointer_cast<IPersistable>(object));
  }
};

// The note b is an end of every connector here: ties on both sides, a slur to d, a tuplet from a
// and a beam with c. Deleting it therefore touches each kind of link at once.
TEST_F(NoteDisconnectTest, DeletingANoteTakesItsConnectorsAwayAndUndoBringsThemBack) {
  const auto a = At(0);
  const auto b = At(120);
  const auto c = At(240);
  const auto d = At(360);
  const auto tieIn = TieOf(a, b);
  const auto tieOut = TieOf(b, c);
  ASSERT_TRUE(ConnectorAttacher(*b).AddSlur(d, Accept));
  const auto slur = b->GetSlurRight();
  ASSERT_TRUE(ConnectorAttacher(*a).AddTuplet(b, 3, true, Accept));
  const auto tuplet = a->GetTripletRight();
  const auto beam = BeamOf({b, c}, Beam::kUp);
  // Taken before StartEdit, so it is the state that the undo at the end has to restore.
  const auto before = PropertiesOf(a, b, c, d, tieIn, tieOut, slur, tuplet, beam);

  StartEdit();
  song->DetachFromList(b, kRecordedDetach);
  EXPECT_FALSE(a->GetTieRight());
  EXPECT_FALSE(a->GetTripletRight());
  EXPECT_EQ(a->GetTripletFlag(), 0);
  EXPECT_FALSE(c->GetTieLeft());
  EXPECT_FALSE(c->GetBeam()) << "a beam left with one note is dissolved";
  EXPECT_FALSE(d->GetSlurLeft());
  EXPECT_EQ(b->GetLinks(), Links{});
  for (const auto& connector :
       std::vector<std::shared_ptr<MusicObjectImpl>>{tieIn, tieOut, slur, tuplet, beam}) {
    EXPECT_FALSE(InSong(connector)) << connector->GetTypeName();
  }
  EXPECT_FALSE(tieIn->GetTieTo()) << "no tie is drawn to where the note was";

  StartEdit();
  EXPECT_TRUE(ConnectorAttacher(*a).AddTie(c, Accept)) << "the neighbours can be tied again";
  // Two edits were started, so two undos are needed: the first takes back the new tie from a to c,
  // the second the deletion.
  song->Undo();
  song->Undo();
  EXPECT_EQ(PropertiesOf(a, b, c, d, tieIn, tieOut, slur, tuplet, beam), before);
  // Equal properties do not show that an object is back in the song, so that is checked
  // separately.
  for (const auto& object :
       std::vector<std::shared_ptr<MusicObjectImpl>>{b, tieIn, tieOut, slur, tuplet, beam}) {
    EXPECT_TRUE(InSong(object)) << object->GetTypeName();
  }
  EXPECT_EQ(a->GetTieRight(), tieIn);
  EXPECT_EQ(c->GetBeam(), beam);
}

// Removing the middle of three notes leaves two, which is enough for a beam; in the test above one
// was left and the beam went.
TEST_F(NoteDisconnectTest, ALongerBeamKeepsItsOtherNotes) {
  const auto notes = std::vector{At(0), At(120), At(240)};
  const auto beam = BeamOf(notes, Beam::kUp);
  StartEdit();
  song->DetachFromList(notes[1], kRecordedDetach);
  EXPECT_EQ(beam->NoteCount(), 2);
  EXPECT_TRUE(InSong(beam));
  EXPECT_EQ(notes[0]->GetBeam(), beam);
}

}  // namespace
}  // namespace qv::test
