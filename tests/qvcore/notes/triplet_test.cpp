/*
 * Checks tuplets: making them from a selection, quantising around them, choosing their span and
 * side, and the arithmetic underneath. A carrier holds the settings; MakeTuplet moves the selected
 * notes and links a tuplet from the first note's right to the last note's left, and detaching that
 * tuplet moves the notes back. The number is how many notes are shown, the span how many they take
 * the time of: three quavers of 120 ticks with span 2 fill 240 ticks, 80 each.
 */
#include "qvcore/notes/triplet.h"

#include <gtest/gtest.h>

#include "linkfixture.h"
#include "qvcore/edits/selectionedits.h"
#include "qvcore/edits/tupletedits.h"
#include "qvcore/model/iundo.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/tupletcalculator.h"

namespace qv::test {
namespace {

class TripletTest : public LinkFixture {
 protected:
  ConnectorOwner Owner() { return {&context, song, &notifier, &undo, track, stave}; }

  // The carrier the tuplet tool fills: not in the song, it only holds the values.
  std::shared_ptr<Triplet> Carrier(const std::shared_ptr<Note>& first,
                                   const std::shared_ptr<Note>& last, int count) {
    // The count passed here is the number of notes; the span stays unset until a test calls
    // SetSpan.
    return std::make_shared<Triplet>(Owner(), first, last, ObjectAttributes{},
                                     CurveShape{1, 15, 15, 20}, count);
  }

  static std::vector<Tick> Ticks(const std::vector<std::shared_ptr<Note>>& notes) {
    std::vector<Tick> ticks;
    for (const auto& note : notes) ticks.push_back(note->GetTick());
    return ticks;
  }
};

TEST_F(TripletTest, TupletiseMovesTheQuaversAndRemovingTheTupletPutsThemBack) {
  const std::vector notes{At(0), At(120), At(240)};
  for (const auto& note : notes) Select(note);
  auto carrier = Carrier(notes.front(), notes.back(), 3);
  carrier->SetSpan(2);
  const auto before = PropertiesOf(notes[0], notes[1], notes[2]);

  StartEdit();
  ASSERT_TRUE(TupletEdits::MakeTuplet(*song, *carrier, song->GetSelectList(), 0, {}));
  EXPECT_EQ(Ticks(notes), (std::vector<Tick>{0, 80, 160}));
  // The played length is 240 / 3 = 80, kept as the difference 80 - 120 = -40 beside the written
  // 120.
  EXPECT_EQ(notes[1]->GetPlayDurationTickOffset(), -40);
  const auto tuplet = std::dynamic_pointer_cast<Triplet>(notes[0]->GetTripletRight());
  ASSERT_TRUE(tuplet);
  EXPECT_EQ(notes[2]->GetTripletLeft(), tuplet);
  EXPECT_EQ(tuplet->GetProperties().at("numberToShow"), "3");
  EXPECT_TRUE(tuplet->IsTuplet());

  song->Undo();
  EXPECT_EQ(PropertiesOf(notes[0], notes[1], notes[2]), before);
  song->Redo();
  EXPECT_EQ(Ticks(notes), (std::vector<Tick>{0, 80, 160}));

  StartEdit();
  // Removing the tuplet is enough to reverse the timing: offsets and flags return to 0 and both
  // end links are cleared.
  song->DetachFromList(tuplet, 2);
  EXPECT_EQ(Ticks(notes), (std::vector<Tick>{0, 120, 240}));
  EXPECT_EQ(notes[1]->GetPlayDurationTickOffset(), 0);
  EXPECT_EQ(notes[1]->GetTripletFlag(), 0);
  EXPECT_FALSE(notes[0]->GetTripletRight());
  EXPECT_FALSE(notes[2]->GetTripletLeft());
}

// Quantising to semiquavers keeps a triplet a triplet: its notes stay on the tuplet's places
// with their played lengths, under their bracket, while a plain note beside them moves.
TEST_F(TripletTest, QuantiseKeepsTheTripletsNotesOnTheirTuplet) {
  const std::vector notes{At(0), At(120), At(240)};
  for (const auto& note : notes) Select(note);
  auto carrier = Carrier(notes.front(), notes.back(), 3);
  carrier->SetSpan(2);
  StartEdit();
  ASSERT_TRUE(TupletEdits::MakeTuplet(*song, *carrier, song->GetSelectList(), 0, {}));
  const auto plain = At(500, 35, 110);
  Select(plain);
  const auto tuplet = notes[0]->GetTripletRight();
  ASSERT_TRUE(tuplet);

  // Places 80 and 160 are off the 60 grid, so snapping them like plain notes would give 60 and
  // 180. The rows vary grid and mode, and the last has a grid of 0.
  for (const auto& settings : {QuantiseSettings{60, true, 0}, QuantiseSettings{60, true, 2},
                               QuantiseSettings{0, false, 1}}) {
    SCOPED_TRACE(testing::Message()
                 << "grid " << settings.grid << " mode " << settings.durationMode);
    SelectionEdits::Quantise(*song, settings, 0);
    EXPECT_EQ(Ticks(notes), (std::vector<Tick>{0, 80, 160}));
    for (const auto& note : notes) {
      EXPECT_EQ(note->GetDuration(), 120);
      EXPECT_EQ(note->GetPlayDurationTickOffset(), -40);
      EXPECT_EQ(note->GetTripletFlag(), 1);
    }
    EXPECT_EQ(notes[0]->GetTripletRight(), tuplet);
    EXPECT_EQ(notes[2]->GetTripletLeft(), tuplet);
  }
  // 500 lies nearest to 8 * 60 = 480, and this move shows that the command did run.
  EXPECT_EQ(plain->GetTick(), 480);
  // Undoing the last quantise must leave the earlier tuplet in place, so quantising has to be an
  // operation of its own.
  song->Undo();
  EXPECT_EQ(Ticks(notes), (std::vector<Tick>{0, 80, 160}));
  EXPECT_EQ(notes[0]->GetTripletRight(), tuplet);
}

// A tuplet made without the editor has no span: it takes the span the editor would show.
TEST_F(TripletTest, AnAbsentSpanFallsBackToTheShownSpan) {
  const auto first = At(0, 35, 120);
  const auto last = At(240, 35, 0);
  auto carrier = Carrier(first, last, 3);
  EXPECT_EQ(TupletCalculator::ShownSpan(*carrier, 240), 2) << "from the first note's length";
  // The count is scaled by played over written length: 3 * (120 + 120) / 120 = 6.
  first->SetPlayDurationTickOffset(120);
  EXPECT_EQ(TupletCalculator::ShownSpan(*carrier, 240), 6) << "played twice as long";
  carrier->SetSpan(4);
  EXPECT_EQ(TupletCalculator::ShownSpan(*carrier, 240), 4) << "a stored span wins";

  const auto silent = Carrier(At(480, 35, 0), At(600, 35, 0), 3);
  EXPECT_EQ(TupletCalculator::ShownSpan(*silent, 240), 2) << "the crotchet when both are 0";

  const std::vector notes{At(1000), At(1120), At(1240)};
  for (const auto& note : notes) Select(note);
  // No span is set here; the fallback gives 2, so three notes share 240 ticks and land 80 apart.
  ASSERT_TRUE(TupletEdits::MakeTuplet(*song, *Carrier(notes.front(), notes.back(), 3),
                                      song->GetSelectList(), 0, {}));
  EXPECT_EQ(Ticks(notes), (std::vector<Tick>{1000, 1080, 1160}));
}

// A new tuplet lies close along its notes on the side of the stems as drawn: the beam's side of
// beamed notes, whatever their own stems say.
TEST_F(TripletTest, ANewTupletLiesCloseOnTheStemsSide) {
  struct Row {
    Orientation stems;
    Orientation beam;  // the stems' own when not beamed
    bool beamed;
  };
  Tick tick = 0;
  for (const auto& [stems, beam, beamed] : {Row{Orientation::Up, Orientation::Up, false},
                                            Row{Orientation::Down, Orientation::Down, false},
                                            Row{Orientation::Up, Orientation::Down, true},
                                            Row{Orientation::Down, Orientation::Up, true}}) {
    SCOPED_TRACE(::testing::Message()
                 << "stems " << static_cast<int>(stems) << " beamed " << beamed);
    const auto first = At(tick);
    const auto last = At(tick + 120);
    // Keeps the rows 480 ticks apart, so the notes of one row do not share ticks with the next.
    tick += 480;
    first->SetOrientation(stems);
    last->SetOrientation(stems);
    if (beamed) {
      ASSERT_TRUE(ConnectorAttacher(*first).AddBeam(last, true, {}));
      // Set after beaming, so that in the last two rows the beam's side is opposite to the one
      // given to the stems.
      first->GetBeam()->SetOrientation(static_cast<int>(beam));
    }
    // Confirms the premise before the tuplet is added: the drawn side is the beam's where there is
    // one.
    ASSERT_EQ(first->GetDrawnOrientation(), static_cast<int>(beam));
    ASSERT_TRUE(ConnectorAttacher(*first).AddTuplet(last, 3, true, {}));
    const auto tuplet = std::dynamic_pointer_cast<Triplet>(first->GetTripletRight());
    ASSERT_TRUE(tuplet);
    EXPECT_EQ(tuplet->GetOrientation(), static_cast<int>(beam));
    EXPECT_EQ((std::vector{tuplet->GetStartGap(), tuplet->GetEndGap(), tuplet->GetMidOffset()}),
              (std::vector{5, 5, 5}));
  }
}

// The editor's span is restored by undo like the number shown.
TEST_F(TripletTest, UndoOfAnEditRestoresTheSpan) {
  const auto first = At(0);
  const auto last = At(240);
  ASSERT_TRUE(ConnectorAttacher(*first).AddTuplet(last, 3, true, {}));
  const auto tuplet = std::dynamic_pointer_cast<Triplet>(first->GetTripletRight());
  ASSERT_TRUE(tuplet);
  // AddTuplet leaves the span unset, so undo has to bring back the empty state and not a number.
  EXPECT_FALSE(tuplet->GetSpan());

  // One operation covers both setters, so a single undo or redo moves number and span together.
  song->StartNewOperation("Edit tuplet", kUndoableOperation);
  tuplet->SetNumberToShow(5);
  tuplet->SetSpan(4);
  song->Undo();
  EXPECT_EQ(tuplet->GetNumberToShow(), 3);
  EXPECT_FALSE(tuplet->GetSpan());
  song->Redo();
  EXPECT_EQ(tuplet->GetSpan(), 4);
  EXPECT_EQ(std::dynamic_pointer_cast<Triplet>(tuplet->Clone())->GetSpan(), 4);
}

TEST_F(TripletTest, CalculatorCountsNotesAndSpans) {
  const auto a = At(480);
  const auto b = At(720);
  // Both ends count: (720 - 480) / 120 + 1 = 3. A length of 0 or a missing end note gives 0.
  EXPECT_EQ(TupletCalculator::GetNumberOfNotes(120, a, b), 3);
  EXPECT_EQ(TupletCalculator::GetNumberOfNotes(120, a, a), 1);
  EXPECT_EQ(TupletCalculator::GetNumberOfNotes(0, a, b), 0);
  EXPECT_EQ(TupletCalculator::GetNumberOfNotes(120, a, nullptr), 0);

  // The span is count * (length + offset) / length: five in four is 5 * 96 / 120 = 4. With no
  // offset that would give 3 for a count of 3, yet the answer is 2; a length of 0 gives 0.
  const struct {
    const char* name;
    Tick length;
    int count;
    Tick offset;
    int span;
  } rows[] = {{"no offset", 120, 3, 0, 2},
              {"three in two", 120, 3, -40, 2},
              {"five in four", 120, 5, -24, 4},
              {"length 0", 0, 3, -40, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    a->SetPlayDurationTickOffset(row.offset);
    EXPECT_EQ(TupletCalculator::ScaledCount(row.length, row.count, a), row.span);
  }
  // Without a note there is no offset to read, and the result matches the row with offset 0.
  EXPECT_EQ(TupletCalculator::ScaledCount(120, 3, nullptr), 2);
}

TEST_F(TripletTest, NoShiftWhereADivisorWouldBeZero) {
  const struct {
    const char* name;
    // The rows make three lengths zero in turn: the time between first and last note, the first
    // note's written length, and its played length, 120 - 120.
    std::vector<std::tuple<Tick, Tick, Tick>> notes;  // tick, duration, played offset
  } rows[] = {
      {"all on one tick", {{0, 120, 0}, {0, 120, 0}, {0, 60, 0}}},
      {"first note of no length", {{0, 0, -40}, {80, 120, -40}, {160, 120, -40}}},
      {"played not at all", {{0, 120, -120}, {80, 120, -120}, {160, 120, -120}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::shared_ptr<ISelectable>> objects;
    for (const auto& [tick, duration, offset] : row.notes) {
      auto note = At(tick, 35, duration);
      note->SetPlayDurationTickOffset(offset);
      objects.push_back(note);
    }
    // The function is built from the whole group and then asked about its notes one at a time; 0
    // leaves a note where it is.
    const auto shift = TupletCalculator::MakeAdjustmentFn(objects);
    for (const auto& object : objects) {
      EXPECT_EQ(shift(dynamic_cast<const MusicObjectImpl&>(*object)), 0);
    }
  }
}

}  // namespace
}  // namespace qv::test
