// Beam ends and stem meeting points on a hand-made page.

#include <gtest/gtest.h>

#include "qvcore/notes/beam.h"
#include "qvcore/notes/note.h"
#include "support/handmadepage.h"

namespace qv::test {
namespace {

using graphics::OutputDeviceType;

// Sets notes and beams on the page's first system, so that the expected points can be worked out
// by hand.
class BeamGeometryTest : public PageTest {
 protected:
  BeamGeometryTest() { AddFirstSystem(); }

  std::shared_ptr<Note> NoteAt(Tick tick, int pitch) {
    NoteFields fields;
    fields.stave = upper;
    fields.tick = tick;
    fields.pitch = pitch;
    fields.duration = 120;
    auto note = MakeNote(&context, song, &notifier, &undoManager, std::move(fields));
    song->AddToList(note);
    return note;
  }

  // Takes the end steps as given and never calls AutoBeam, so the heights tested follow from the
  // arguments alone. The owner's track is left empty.
  std::shared_ptr<Beam> BeamOver(const std::vector<std::shared_ptr<Note>>& notes, int left,
                                 int right, int orientation = Beam::kUp) {
    auto beam =
        std::make_shared<Beam>(ConnectorOwner{&context, song, &notifier, &undoManager, {}, upper},
                               left, right, orientation);
    for (const auto& note : notes) {
      note->SetBeam(beam);
      beam->AddNote(note);
    }
    return beam;
  }
};

TEST_F(BeamGeometryTest, FindYPosMovesHalfAGapPerStep) {
  // A beam without notes is enough here, since the height is found from the stave, the tick and
  // the step passed in.
  const auto beam = BeamOver({}, 0, 0);
  // Middle C on the treble stave of the first system lies at y 190.
  EXPECT_EQ(*beam->FindYPos(OutputDeviceType::Display, upper, 0, 35), 190);
  EXPECT_EQ(*beam->FindYPos(OutputDeviceType::Display, upper, 0, 36), 185);
  EXPECT_EQ(*beam->FindYPos(OutputDeviceType::Display, upper, 0, 34), 195);
  EXPECT_FALSE(beam->FindYPos(OutputDeviceType::Display, nullptr, 0, 35));
}

// A step is 5 units and y grows downward, so step 43, 8 above middle C at 190, lies at 150, and
// step 45 at 140. Tick 240 is half-way and gives 145. Ticks outside the notes are held to the
// nearer end, so the slope is not extended.
TEST_F(BeamGeometryTest, EndsAndStemPointsFollowTheSlope) {
  const auto first = NoteAt(0, 35);
  const auto last = NoteAt(480, 37);
  const auto beam = BeamOver({first, last}, 43, 45);
  const auto [left, right] = beam->CalcBeamPos(OutputDeviceType::Display, first, last);
  EXPECT_EQ(left, (geom::Point<int>{200, 150}));
  EXPECT_EQ(right, (geom::Point<int>{400, 140}));

  const struct {
    const char* name;
    Tick tick;
    int y;
  } rows[] = {{"half-way", 240, 145},
              {"before the first note: its tick", -100, 150},
              {"after the last note: its tick", 960, 140}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(*beam->GetBeamYAtTick(OutputDeviceType::Display, row.tick), row.y);
  }
}

// With both notes at one tick there is no width to interpolate over, so one end is chosen. An up
// beam lies above the notes and takes the lower end, y 145; a down beam takes the higher, 135.
TEST_F(BeamGeometryTest, ABeamAtOneXTakesTheEndNearerTheNotes) {
  const auto low = NoteAt(240, 30);
  const auto high = NoteAt(240, 37);
  // Ends at y 145 (step 44) and 135 (step 46).
  EXPECT_EQ(*BeamOver({low, high}, 44, 46)->GetBeamYAtTick(OutputDeviceType::Display, 240), 145);
  EXPECT_EQ(
      *BeamOver({low, high}, 44, 46, Beam::kDown)->GetBeamYAtTick(OutputDeviceType::Display, 240),
      135);
  // Ticks beyond the page's system have no place on it, and the end then comes back as the point
  // 0, 0.
  const auto offPage = NoteAt(5000, 35);
  EXPECT_EQ(BeamOver({offPage, NoteAt(5120, 35)}, 43, 43)
                ->CalcBeamPos(OutputDeviceType::Display, offPage, offPage)
                .first,
            (geom::Point<int>{0, 0}));
}

}  // namespace
}  // namespace qv::test
