/*
 * Exercises two clean-up passes over a song's extras list: one gives a beam the stave and track of
 * its first note, the other removes beams with fewer than two note entries. Each test sets up the
 * list, runs a pass directly on it, then checks the beams, the list or a note's link back to its
 * beam.
 */
#include "qvcore/layout/tidyup.h"

#include <gtest/gtest.h>

#include "../notes/linkfixture.h"

namespace qv::test {
namespace {

class TidyUpTest : public LinkFixture {
 protected:
  // A beam as a reader leaves it: on the given stave, filled without the attach checks.
  std::shared_ptr<Beam> LoadedBeam(const std::vector<std::shared_ptr<Note>>& notes,
                                   const std::shared_ptr<Stave>& on) {
    auto beam = std::make_shared<Beam>(ConnectorOwner{&context, song, &notifier, &undo, track, on},
                                       50, 50, Beam::kUp);
    song->AddToList(beam);
    // The link is set from both ends, since the removal test also checks that a note drops its
    // pointer to a removed beam.
    for (const auto& note : notes) {
      note->SetBeam(beam);
      beam->AddNote(note);
    }
    return beam;
  }

  OrderedObjectList& Extras() { return song->GetExtrasList(); }
  bool Listed(const std::shared_ptr<Beam>& beam) { return Extras().Contains(beam.get()); }
};

TEST_F(TidyUpTest, BeamTakesStaveAndTrackOfItsFirstNote) {
  // The beam starts on a stave other than its notes', so the pass has a visible change to make.
  const auto other = NewStave("Bass", 1, 1);
  const auto beam = LoadedBeam({At(0), At(120)}, other);
  ASSERT_EQ(beam->GetStave(), other);
  TidyUp::SetBeamStaveAndTrackFromNotes(Extras());
  EXPECT_EQ(beam->GetStave(), stave);
  EXPECT_EQ(beam->GetTrack(), track);
}

TEST_F(TidyUpTest, BeamsWithFewerThanTwoEntriesGoAndTheirNotesForgetThem) {
  const auto lone = At(0);
  const auto single = LoadedBeam({lone}, stave);
  const auto empty = LoadedBeam({}, stave);
  auto gone = At(240);
  const auto kept = LoadedBeam({At(120), gone}, stave);
  undo.Enable(false);  // removed without leaving its beam, so the entry expires
  song->DetachFromList(gone, 2);
  undo.Enable(true);
  // The entry expires only when no owner of the note is left, so the undo history and the local
  // pointer both let go.
  song->ClearUndoHistory();
  gone.reset();

  // One entry and no entries go; two entries stay, though one has expired.
  EXPECT_EQ(TidyUp::RemoveEmptyBeamsMutable(Extras()), 2);
  EXPECT_FALSE(Listed(single));
  EXPECT_FALSE(Listed(empty));
  EXPECT_TRUE(Listed(kept)) << "an expired entry still counts";
  EXPECT_EQ(lone->GetBeam(), nullptr);
}

TEST_F(TidyUpTest, RemovalGoesByIdSoATwinOfAnEmptyBeamGoesToo) {
  const auto empty = LoadedBeam({}, stave);
  // The copy keeps the id, giving two listed beams that share it.
  const auto twin = std::make_shared<Beam>(*empty);
  Extras().insert({0, twin});
  ASSERT_EQ(twin->GetId(), empty->GetId());
  TidyUp::RemoveEmptyBeamsMutable(Extras());
  EXPECT_FALSE(Listed(empty));
  EXPECT_FALSE(Listed(twin));
}

TEST_F(TidyUpTest, SongWithoutBeamsIsLeftAlone) {
  At(0);
  At(120);
  const auto before = Extras().size();
  TidyUp::SetBeamStaveAndTrackFromNotes(Extras());
  EXPECT_EQ(TidyUp::RemoveEmptyBeamsMutable(Extras()), 0);
  EXPECT_EQ(Extras().size(), before);
}

}  // namespace
}  // namespace qv::test
