// Beams are kept on one system where the song is edited or loaded: the notes before the
// system of the beam's last note leave it, beamed again among themselves on each system, and
// undo brings them back.

#include "qvcore/layout/beamsystems.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qvcore/edits/connectoredits.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/note.h"
#include "support/handmadepage.h"

namespace qv::test {
namespace {

// Checks that a beam reaching over a system break is cut there, on a page whose second system runs
// from tick 1920 to 3840. The tests write quavers, then either beam them by hand and let
// KeepAllOnOneSystem mend the song, or beam a selection that spans the break. Undo takes back the
// operation opened last, so the tests that undo open theirs after the beams are built and before
// the mending.
class BeamSystemsTest : public PageTest {
 protected:
  BeamSystemsTest() {
    context.config = std::make_shared<Config>(&notifier);
    AddFirstSystem();
    layout.AddRuler(MakeRuler(400, 640, 1920, 3840));
  }

  std::vector<std::shared_ptr<Note>> Quavers(const std::vector<Tick>& ticks) {
    std::vector<std::shared_ptr<Note>> notes;
    for (const Tick tick : ticks) {
      NoteFields fields;
      fields.stave = upper;
      fields.tick = tick;
      fields.pitch = 35;
      fields.duration = 120;
      notes.push_back(MakeNote(&context, song, &notifier, &undoManager, fields));
      song->AddToList(notes.back());
    }
    return notes;
  }
  // Joins every later note to the first through that note's attacher, so the list must not be
  // empty, and a lone note is joined to nothing.
  std::shared_ptr<Beam> BeamOf(const std::vector<std::shared_ptr<Note>>& notes) {
    for (std::size_t i = 1; i < notes.size(); ++i) {
      EXPECT_TRUE(ConnectorAttacher(*notes[0]).AddBeam(notes[i], true, {}));
    }
    return std::dynamic_pointer_cast<Beam>(notes[0]->GetBeam());
  }
  static std::vector<bool> Beamed(const std::vector<std::shared_ptr<Note>>& notes) {
    std::vector<bool> beamed;
    for (const auto& note : notes) beamed.push_back(note->GetBeam() != nullptr);
    return beamed;
  }
};

TEST_F(BeamSystemsTest, NotesBeforeTheLastNotesSystemTakeABeamOfTheirOwnAndUndoJoinsThem) {
  // The break at 1920 splits these two and two: 1680 and 1800 before it, 1920 and 2040 after it.
  const auto crossing = Quavers({1680, 1800, 1920, 2040});
  const auto beam = BeamOf(crossing);
  const auto within = Quavers({240, 360});
  const auto kept = BeamOf(within);
  ASSERT_TRUE(beam && kept);

  song->StartNewOperation("Open", kUndoableOperation);
  // The result counts the beams changed: the crossing one only, as 240 and 360 share a system.
  EXPECT_EQ(bl::BeamSystems::KeepAllOnOneSystem(*song, layout), 1);
  EXPECT_EQ(Beamed(crossing), (std::vector<bool>{true, true, true, true}));
  // The old beam object stays with the last two notes, and the first two get a new one, so
  // identity is compared as well as counts.
  EXPECT_EQ(beam->NoteCount(), 2);
  EXPECT_EQ(crossing[3]->GetBeam(), beam);
  const auto split = crossing[0]->GetBeam();
  ASSERT_TRUE(split && split != beam);
  EXPECT_EQ(crossing[1]->GetBeam(), split);
  EXPECT_EQ(kept->NoteCount(), 2);
  EXPECT_EQ(bl::BeamSystems::KeepAllOnOneSystem(*song, layout), 0) << "nothing left to mend";

  song->Undo();
  EXPECT_EQ(Beamed(crossing), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(beam->NoteCount(), 4);
  EXPECT_EQ(crossing[0]->GetBeam(), beam);
  EXPECT_FALSE(song->Contains(split));
}

TEST_F(BeamSystemsTest, ABeamLeftWithOneNoteGoesAndNotesOffTheSystemsStay) {
  // One note falls on each side of 1920, too few on either for a beam.
  const auto pair = Quavers({1800, 1920});
  const auto beam = BeamOf(pair);
  // Both ticks lie past 3840, the end of the last system.
  const auto later = Quavers({5000, 5120});
  const auto unplaced = BeamOf(later);
  song->StartNewOperation("Open", kUndoableOperation);
  bl::BeamSystems::KeepAllOnOneSystem(*song, layout);
  EXPECT_EQ(Beamed(pair), (std::vector<bool>{false, false}));
  EXPECT_FALSE(song->Contains(beam));
  EXPECT_EQ(Beamed(later), (std::vector<bool>{true, true})) << "no system holds them yet";
  song->Undo();
  EXPECT_TRUE(song->Contains(beam));
  EXPECT_EQ(Beamed(pair), (std::vector<bool>{true, true}));
}

TEST_F(BeamSystemsTest, BeamingSelectedNotesAcrossABreakBeamsOnlyTheLastSystem) {
  const auto notes = Quavers({1800, 1920, 2040});
  for (const auto& note : notes) song->GetSelectList().Add(note);
  // The note at 1800 would be alone before the break, so it stays unbeamed.
  ConnectorEdits::BeamSelectedNotes(*song, 0, [](int) { return true; });
  EXPECT_EQ(Beamed(notes), (std::vector<bool>{false, true, true}));
}

}  // namespace
}  // namespace qv::test
