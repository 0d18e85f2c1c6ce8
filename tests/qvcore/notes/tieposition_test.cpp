// Where a tie's ends sit on a hand-made page.

#include <gtest/gtest.h>

#include "qvcore/notes/note.h"
#include "qvcore/notes/tie.h"
#include "qvcore/records/displaysettings.h"
#include "support/handmadepage.h"

namespace qv::test {
namespace {

using graphics::OutputDeviceType;

class TiePositionTest : public PageTest {
 protected:
  TiePositionTest() {
    AddFirstSystem();
    context.headWidth = 12;
    context.displaySettings = &displaySettings;
  }

  std::shared_ptr<Note> NoteAt(Tick tick, bool flipped, Orientation stem, int pitch = 35) {
    NoteFields fields;
    fields.stave = upper;
    fields.tick = tick;
    fields.pitch = pitch;
    fields.duration = 240;
    fields.isHeadFlipped = flipped;
    fields.orientation = stem;
    auto note = MakeNote(&context, song, &notifier, &undoManager, std::move(fields));
    song->AddToList(note);
    return note;
  }

  std::shared_ptr<Tie> TieBetween(const std::shared_ptr<Note>& from,
                                  const std::shared_ptr<Note>& to, int side) {
    return std::make_shared<Tie>(ConnectorOwner{&context, song, &notifier, &undoManager, {}, upper},
                                 from, to, CurveShape{side, 2, 2, 4});
  }

  records::DisplaySettings displaySettings;
};

TEST_F(TiePositionTest, EndsSitHalfAGapFromTheHeadsOnTheTiesSide) {
  // Middle C at tick 0 lies at (200, 190), at tick 480 at (400, 190); the line gap is 10.
  const struct {
    const char* name;
    int side;
    bool flipped;
    Orientation stem;
    geom::Point<int> start;
    geom::Point<int> end;
  } rows[] = {
      {"below", 0, false, Orientation::Up, {200, 195}, {400, 195}},
      {"above", 1, false, Orientation::Down, {200, 185}, {400, 185}},
      {"flipped heads, stems up", 0, true, Orientation::Up, {212, 195}, {412, 195}},
      {"flipped heads, stems down", 1, true, Orientation::Down, {188, 185}, {388, 185}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto from = NoteAt(0, row.flipped, row.stem);
    const auto to = NoteAt(480, row.flipped, row.stem);
    const auto tie = TieBetween(from, to, row.side);
    EXPECT_EQ(*tie->GetBaseStartPos(OutputDeviceType::Display, false), row.start);
    EXPECT_EQ(*tie->GetBaseEndPos(OutputDeviceType::Display, false), row.end);
    // Each row's notes stand alone.
    song->DetachFromList(from, 1);
    song->DetachFromList(to, 1);
  }
}

// A tie with a head or stem of either end's chord on its side runs between the chords at the
// head's height, from right of the start's heads to left of the end's, a quarter gap clear.
TEST_F(TiePositionTest, ATieWithInkOnItsSideRunsBetweenTheChords) {
  // Chords of middle C and the E above (y 180), stems up, at ticks 0 and 480; heads 12 wide.
  const auto lowStart = NoteAt(0, false, Orientation::Up);
  const auto highStart = NoteAt(0, false, Orientation::Up, 37);
  const auto lowEnd = NoteAt(480, false, Orientation::Up);
  const auto highEnd = NoteAt(480, false, Orientation::Up, 37);
  const struct {
    const char* name;
    std::shared_ptr<Tie> tie;
    geom::Point<int> start;
    geom::Point<int> end;
  } rows[] = {
      {"lower note, tie below the chord", TieBetween(lowStart, lowEnd, 0), {200, 195}, {400, 195}},
      {"upper note, a head below", TieBetween(highStart, highEnd, 0), {208, 180}, {392, 180}},
      {"upper note, the stems above", TieBetween(highStart, highEnd, 1), {208, 180}, {392, 180}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(*row.tie->GetBaseStartPos(OutputDeviceType::Display, false), row.start);
    EXPECT_EQ(*row.tie->GetBaseEndPos(OutputDeviceType::Display, false), row.end);
  }
}

TEST_F(TiePositionTest, ANoteOffThePageHasNoPosition) {
  const auto tie =
      TieBetween(NoteAt(0, false, Orientation::Up), NoteAt(5000, false, Orientation::Up), 0);
  EXPECT_TRUE(tie->GetBaseStartPos(OutputDeviceType::Display, false));
  EXPECT_FALSE(tie->GetBaseEndPos(OutputDeviceType::Display, false));
}

}  // namespace
}  // namespace qv::test
