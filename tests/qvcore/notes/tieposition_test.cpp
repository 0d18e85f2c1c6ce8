// Where a tie's ends sit on a hand-made page.

#include <gtest/gtest.h>

#include "qvcore/notes/note.h"
#include "qvcore/notes/tie.h"
#include "support/handmadepage.h"

namespace qv::test {
namespace {

using graphics::OutputDeviceType;

class TiePositionTest : public PageTest {
 protected:
  TiePositionTest() {
    AddFirstSystem();
    context.headWidth = 12;
  }

  std::shared_ptr<Note> NoteAt(Tick tick, bool flipped, Orientation stem) {
    NoteFields fields;
    fields.stave = upper;
    fields.tick = tick;
    fields.pitch = 35;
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
    const auto tie =
        TieBetween(NoteAt(0, row.flipped, row.stem), NoteAt(480, row.flipped, row.stem), row.side);
    EXPECT_EQ(*tie->GetBaseStartPos(OutputDeviceType::Display, false), row.start);
    EXPECT_EQ(*tie->GetBaseEndPos(OutputDeviceType::Display, false), row.end);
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
