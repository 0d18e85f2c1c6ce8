/*
 * Changes the tick or the length of notes by moving, quantising and typed text, and checks the new
 * values together with the ties, slurs and beams that must follow. Most tests run a table of rows,
 * each on newly made notes. Those that check undo take a snapshot of the properties first, then
 * call StartEdit, make the change and compare again after Undo.
 */
#include <gtest/gtest.h>

#include "linkfixture.h"
#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/quantisesettings.h"
#include "qvcore/notes/connectorattacher.h"

namespace qv::test {
namespace {

class NoteTimingTest : public LinkFixture {
 protected:
  // Members are initialised before this body runs, so the table is complete when the context
  // receives its address.
  NoteTimingTest() { context.noteDurationNames = &names; }

  // Built for 240 ticks to the crotchet, the length the typed name Crotchet is expected to give.
  NoteDurationNames names = BuildNoteDurationNames(240, "");
};

struct MoveCase {
  const char* name;
  Tick first;
  Tick second;
  int moved;  // which note moves: 0 the tie's start, 1 its end
  Tick target;
  // Selects the note that is not moved. When both then share a tick, the tie keeps its direction
  // instead of being exchanged.
  bool otherSelected;
  int expectedFrom;  // the note the tie starts from afterwards
};

// A tie must run from the earlier note to the later one. With notes at 240 and 480, moving the
// second to 120 puts it first, so the same tie object now starts from it.
TEST_F(NoteTimingTest, AMoveKeepsTheTieChainInTimeOrder) {
  const MoveCase cases[] = {
      {"end moved later", 240, 480, 1, 720, false, 0},
      {"end moved before the start", 240, 480, 1, 120, false, 1},
      {"end moved onto the start: exchanged and back", 240, 480, 1, 240, false, 0},
      {"start moved onto the end: exchanged once", 0, 240, 0, 240, false, 1},
      {"start moved onto a selected end", 0, 240, 0, 240, true, 0},
      {"a negative tick counts as 0", 0, 240, 1, -10, false, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Keeps the selection made by one row from changing how the tie is handled in the next.
    song->ClearSelection();
    const std::shared_ptr<Note> notes[] = {At(row.first), At(row.second)};
    const auto tie = TieOf(notes[0], notes[1]);
    if (row.otherSelected) Select(notes[1 - row.moved]);
    notes[row.moved]->SetBeatAndFixTiesAndBeams(row.target);

    // The tick is stored as given, even -10; it counts as 0 just for comparing the order of the
    // notes.
    EXPECT_EQ(notes[row.moved]->GetTick(), row.target);
    const auto& from = notes[row.expectedFrom];
    const auto& to = notes[1 - row.expectedFrom];
    EXPECT_EQ(tie->GetTieFrom(), from);
    EXPECT_EQ(tie->GetTieTo(), to);
    EXPECT_EQ(from->GetTieRight(), tie);
    EXPECT_EQ(to->GetTieLeft(), tie);
    // An exchange must also clear the old sides, or a note would still point to the tie from its
    // former place.
    EXPECT_FALSE(from->GetTieLeft());
    EXPECT_FALSE(to->GetTieRight());
  }
}

// Slur a runs from q at 0 to p at 240, and x from p to n at 480. With n moved to 120 the order is
// q, n, p, so both slurs stay and change ends: a now goes from q to n, and x from n to p.
TEST_F(NoteTimingTest, ANoteMovedBetweenTwoSlurredNeighboursChangesPlaceWithOne) {
  const auto q = At(0);
  const auto p = At(240);
  const auto n = At(480);
  ASSERT_TRUE(ConnectorAttacher(*q).AddSlur(p, {}));
  ASSERT_TRUE(ConnectorAttacher(*p).AddSlur(n, {}));
  const auto a = q->GetSlurRight();
  const auto x = p->GetSlurRight();
  const auto before = PropertiesOf(q, p, n, a, x);

  StartEdit();
  n->SetBeatAndFixTiesAndBeams(120);
  EXPECT_EQ(a->GetTieFrom(), q);
  EXPECT_EQ(a->GetTieTo(), n);
  EXPECT_EQ(x->GetTieFrom(), n);
  EXPECT_EQ(x->GetTieTo(), p);
  EXPECT_EQ(n->GetSlurLeft(), a);
  EXPECT_EQ(n->GetSlurRight(), x);
  EXPECT_EQ(p->GetSlurLeft(), x);
  EXPECT_FALSE(p->GetSlurRight());

  song->Undo();
  EXPECT_EQ(PropertiesOf(q, p, n, a, x), before);
}

// At 240 ticks the first note is a crotchet, which takes no beam. That leaves b alone, so the beam
// is removed from the song as well. Both changes belong to one edit, and a single undo restores
// them.
TEST_F(NoteTimingTest, ALongNoteLeavesItsBeamAndALoneNoteDissolvesIt) {
  const auto a = At(0);
  const auto b = At(120);
  const auto beam = BeamOf({a, b}, Beam::kUp);
  const auto before = PropertiesOf(a, b, beam);

  StartEdit();
  a->SetDuration(240, false);
  EXPECT_FALSE(a->GetBeam());
  EXPECT_FALSE(b->GetBeam());
  EXPECT_FALSE(song->Contains(beam));

  song->Undo();
  EXPECT_EQ(PropertiesOf(a, b, beam), before);
  EXPECT_TRUE(song->Contains(beam));
  EXPECT_EQ(a->GetBeam(), beam);
}

TEST_F(NoteTimingTest, ALengthThatIsNoNoteValueStaysBeamed) {
  const auto a = At(0, 35);
  const auto b = At(120, 37);
  const auto c = At(240, 35);
  const auto beam = BeamOf({a, b, c}, Beam::kUp);
  // 100 ticks match no note value, so the length gives no ground for taking the note out of the
  // beam.
  a->SetDuration(100, false);
  EXPECT_EQ(a->GetBeam(), beam);
  EXPECT_EQ(beam->NoteCount(), 3);

  // 480 ticks are two crotchets, too long for a beam, so c leaves while a and b stay.
  c->SetDuration(480, false);
  EXPECT_EQ(beam->NoteCount(), 2);
  EXPECT_TRUE(song->Contains(beam)) << "two notes still make a beam";
  EXPECT_EQ(beam->GetLeftPitch(), 43) << "re-beamed over the two left";
}

// Rounding adds half the grid and divides as integers: 59 + 60 = 119 gives 0, and 60 + 60 = 120
// gives 120. For -61 the sum is -1, and division toward zero gives 0 where rounding down would
// give -120. A length of 50 also rounds to 0, but a note must keep some length, so it takes the
// grid.
TEST_F(NoteTimingTest, QuantiseSnapsTickAndLength) {
  const struct {
    const char* name;
    QuantiseSettings settings;
    Tick tick;
    Tick duration;
    Tick newTick;
    Tick newDuration;
  } rows[] = {
      {"59 goes down", {120, true, 2}, 59, 100, 0, 120},
      {"60, half-way, goes up", {120, true, 2}, 60, 100, 120, 120},
      {"-61 truncates toward zero", {120, true, 2}, -61, 100, 0, 120},
      {"a length rounded to 0 takes the grid", {120, true, 2}, 1000, 50, 960, 120},
      {"positions left alone", {120, false, 2}, 59, 170, 59, 120},
      {"nearest note value needs no grid", {0, false, 1}, 59, 230, 59, 240},
      {"no grid, no table: nothing", {0, true, 2}, 59, 230, 59, 230},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto note = At(row.tick, 35, row.duration);
    note->Quantise(row.settings, 0);
    EXPECT_EQ(note->GetTick(), row.newTick);
    EXPECT_EQ(note->GetDuration(), row.newDuration);
  }
}

// The automatic grid starts at an eighth of the crotchet, 30, and doubles while it is shorter than
// the note, up to 120. A length of 100 goes from 30 through 60 to 120. At 500 the grid stays at
// 120 and the length becomes 480. Heavy staccato makes 20 count as 50 when the grid is chosen,
// hence 60.
TEST_F(NoteTimingTest, AudioQuantiseTakesItsGridFromTheLength) {
  const struct {
    const char* name;
    int staccatoIndex;
    Tick duration;
    Tick quantised;  // the length on the chosen grid
  } rows[] = {
      {"20 ticks: grid 30", 0, 20, 30},
      {"50 ticks: grid 60", 0, 50, 60},
      {"100 ticks: grid 120", 0, 100, 120},
      {"500 ticks: grid stops at 120", 0, 500, 480},
      {"heavy staccato adds 30: grid 60", 2, 20, 60},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto note = At(0, 35, row.duration);
    note->AudioQuantise({.autoResolution = true, .staccatoIndex = row.staccatoIndex}, 240);
    EXPECT_EQ(note->GetDuration(), row.quantised);
  }
  const auto note = At(70, 35, 50);
  // A fixed resolution is used as it stands: 70 is nearer to 60 than to 120.
  note->AudioQuantise({.autoResolution = false, .resolution = 60}, 240);
  EXPECT_EQ(note->GetTick(), 60);
}

// A crotchet below 8 ticks gives an automatic grid of 0; doubling could never end.
TEST_F(NoteTimingTest, AudioQuantiseBelowOneTickLeavesTheNote) {
  const auto note = At(7, 35, 5);
  note->AudioQuantise({.autoResolution = true}, 4);
  // A fixed grid of 0 has to leave the note alone too, since rounding to it would divide by zero.
  note->AudioQuantise({.autoResolution = false, .resolution = 0}, 240);
  EXPECT_EQ(note->GetTick(), 7);
  EXPECT_EQ(note->GetDuration(), 5);
}

// A sign makes the number relative to the present length, so +60 turns 240 into 300; a bare number
// replaces it. Leading blanks and trailing letters are tolerated, as std::stoi does, and note
// names are accepted.
TEST_F(NoteTimingTest, DurationFromText) {
  const struct {
    const char* text;
    Tick duration;
  } rows[] = {{"+60", 300}, {"-60", 180}, {"90", 90}, {"Crotchet", 240}, {" 72abc", 72}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // Each row needs a new note of 240 ticks, because the signed texts depend on the length before
    // them.
    const auto note = At(0, 35, 240);
    EXPECT_TRUE(note->SetDurationFromText(row.text, false));
    EXPECT_EQ(note->GetDuration(), row.duration);
  }
  const auto note = At(0, 35, 240);
  const auto letters = note->SetDurationFromText("abc", false);
  ASSERT_FALSE(letters);
  EXPECT_EQ(letters.error().description, "invalid stoi argument");
  // The number is too large for an int. Like the letters above, it comes back as a failed result
  // and the length stays 240.
  EXPECT_FALSE(note->SetDurationFromText("99999999999", false));
  EXPECT_EQ(note->GetDuration(), 240);
}

}  // namespace
}  // namespace qv::test
