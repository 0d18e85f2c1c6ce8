// Where a tie's ends sit on a hand-made page.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/tie.h"
#include "qvcore/records/displaysettings.h"
#include "support/handmadepage.h"
#include "support/norulers.h"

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

  std::shared_ptr<Note> NoteAt(Tick tick, bool flipped, Orientation stem, int pitch = 35,
                               Tick duration = 240) {
    NoteFields fields;
    fields.stave = upper;
    fields.tick = tick;
    fields.pitch = pitch;
    fields.duration = duration;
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

// Between the chords a tie meets only the heads two steps or fewer from its note's: a head
// flipped a fourth away, on another step, leaves the tie its length.
TEST_F(TiePositionTest, ATieBetweenTheChordsEndsLeftOfTheHeadsItMeets) {
  // Stems down at ticks 960 (x 700) and 1440 (x 900); the end chord's F is flipped left of
  // the stem beside its E, a fourth above the tied C.
  const auto start = NoteAt(960, false, Orientation::Down);
  const auto end = NoteAt(1440, false, Orientation::Down);
  NoteAt(1440, false, Orientation::Down, 39);
  NoteAt(1440, true, Orientation::Down, 40);
  const auto tie = TieBetween(start, end, 1);
  EXPECT_EQ(*tie->GetBaseStartPos(OutputDeviceType::Display, false), (geom::Point<int>{708, 190}));
  EXPECT_EQ(*tie->GetBaseEndPos(OutputDeviceType::Display, false), (geom::Point<int>{892, 190}));
}

// Spacing keeps room for a tie: between the chords right of the start chord's heads for its
// shortest length and a clearance, on the steps it meets; outside them over each end's head,
// on the tie's side.
TEST_F(TiePositionTest, SpacingKeepsRoomForTheTie) {
  // Chords of middle C and the E above, stems up, at ticks 0 and 480; heads 12 wide, gap 10.
  const auto lowStart = NoteAt(0, false, Orientation::Up);
  const auto highStart = NoteAt(0, false, Orientation::Up, 37);
  const auto lowEnd = NoteAt(480, false, Orientation::Up);
  const auto highEnd = NoteAt(480, false, Orientation::Up, 37);
  using Box = std::tuple<int, int, int, int>;  // left, right, low and high step
  const struct {
    const char* name;
    std::shared_ptr<Note> from;
    std::shared_ptr<Note> to;
    int side;
    Box atStart;
    std::optional<Box> atEnd;
  } rows[] = {
      {"between the chords", highStart, highEnd, 0, {6, 13, -2, 2}, std::nullopt},
      {"below the chord", lowStart, lowEnd, 0, {0, 6, -2, 0}, Box{-6, 0, -2, 0}},
  };
  const auto boxes = [](const Note& note) {
    std::vector<Box> found;
    for (const Note::InkBox& box : note.GetInkBoxes())
      found.emplace_back(box.left, box.right, box.low, box.high);
    return found;
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto headsOnly = boxes(*row.to);
    const auto tie = TieBetween(row.from, row.to, row.side);
    row.from->SetTieRight(tie);
    row.to->SetTieLeft(tie);
    EXPECT_THAT(boxes(*row.from), ::testing::Contains(row.atStart));
    if (row.atEnd) {
      EXPECT_THAT(boxes(*row.to), ::testing::Contains(*row.atEnd));
    } else {
      EXPECT_EQ(boxes(*row.to), headsOnly);
    }
    row.from->SetTieRight(nullptr);
    row.to->SetTieLeft(nullptr);
  }
}

// A tie's half at the start of a system runs rightward to its end, left of a head its end
// chord flips left of the system's first tick, not back over that head.
TEST_F(TiePositionTest, AHalfAtASystemsStartEndsLeftOfAHeadFlippedBeforeTheFirstTick) {
  // The second system shows ticks [1920, 3840), its first tick at x 200 as on the first.
  layout.AddRuler(MakeRuler(400, 640, 1920, 3840,
                            {{90, 1920, RuleMarkType::Bar},
                             {100, 1920, RuleMarkType::Clef},
                             {200, 1920, RuleMarkType::Division},
                             {1100, 3840, RuleMarkType::Bar}}));
  NoRulers rulers;
  PageDetails pages(&context, &notifier, &rulers, [] { return TextMeasureFn{}; });
  pages.SetPage(1, 0, 3840);
  context.pageDetails = &pages;
  context.currentPage = 1;
  PageSize pageSize;
  pageSize.SetPaperSize({1300, 3000});
  pageSize.SetMargins({50, 100, 100, 100});
  context.pageSize = &pageSize;
  layout.SetCurrentRulerFromTick(1920);
  // Whole notes, stems down: D tied over the break to a D whose C a step below is flipped left,
  // its whole head inking 10 either side of x 180, 20 left of the first tick.
  const auto semibreve = [&](Tick tick, int pitch, bool flipped) {
    return NoteAt(tick, flipped, Orientation::Down, pitch, 960);
  };
  const auto from = semibreve(960, 36, false);
  const auto to = semibreve(1920, 36, false);
  semibreve(1920, 35, true);
  const auto tie = TieBetween(from, to, 0);
  const auto end = tie->GetEndPos(OutputDeviceType::Display);
  ASSERT_TRUE(end);
  EXPECT_LE(end->x, 200 - 20 - 10);
  std::optional<int> halfStart;
  for (const auto& shown : tie->CreateDisplayObjects(OutputDeviceType::Display)) {
    if (shown->GetDisplayType() == DisplayObjectType::Tie && shown->GetRect().top > 400)
      halfStart = shown->GetRect().left;
  }
  ASSERT_TRUE(halfStart);
  EXPECT_LT(*halfStart, end->x);
}

TEST_F(TiePositionTest, ANoteOffThePageHasNoPosition) {
  const auto tie =
      TieBetween(NoteAt(0, false, Orientation::Up), NoteAt(5000, false, Orientation::Up), 0);
  EXPECT_TRUE(tie->GetBaseStartPos(OutputDeviceType::Display, false));
  EXPECT_FALSE(tie->GetBaseEndPos(OutputDeviceType::Display, false));
}

}  // namespace
}  // namespace qv::test
