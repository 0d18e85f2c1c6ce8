/*
 * Checks clefs from their construction to the page: names, scale limits, drawing, placing, moving
 * and changing the type. A clef is made on a stave at a tick and added to the song, where moves
 * and type changes go through the undo history. DrawScaled is checked through the calls recorded
 * by the renderer, while moves run as Start followed by Finish with a drop position. Tests that
 * need positions call BuildPage first.
 */
#include "qvcore/symbols/clef.h"

#include <gtest/gtest.h>

#include "symbolfixture.h"

namespace qv::test {
namespace {

using Call = RecordingRenderer::Call;
using Point = geom::Point<int>;

// Adds clefs to the shared song and finds the one the stave already has.
class ClefTest : public SymbolFixture {
 protected:
  // Without a stave given, the clef goes on the fixture's own. It is in the song when it is
  // returned, so later undo steps cover it.
  std::shared_ptr<Clef> AddClef(Tick tick, std::int32_t type, std::int32_t scale,
                                const std::shared_ptr<Stave>& on = nullptr) {
    auto clef = MakeClef(&context, song, &notifier, &undo, on ? on : stave, tick, type, scale);
    song->AddToList(clef);
    return clef;
  }

  std::shared_ptr<Clef> StaveClef() {
    // value() throws when the stave has no clef at tick 0, so a missing one fails the test instead
    // of being used as null.
    return bl::KeySigUtils::ClefForTick(song->GetKeySigList(), 0, stave.get()).value();
  }
};

TEST_F(ClefTest, PropertiesNameTheKind) {
  // Types 9 and -1 have no clef behind them and give an empty name, while the other properties are
  // still filled.
  const std::vector<std::pair<std::int32_t, const char*>> rows{
      {0, "Treble"}, {1, "Bass"}, {3, "Tenor"}, {6, "BarberShopBass"}, {9, ""}, {-1, ""}};
  for (const auto& [type, name] : rows) {
    SCOPED_TRACE(type);
    auto properties =
        MakeClef(&context, song, &notifier, &undo, stave, 0, type, 80)->GetProperties();
    EXPECT_EQ(properties["clef"], name);
    EXPECT_EQ(properties["scalePercent"], "80");
  }
}

TEST_F(ClefTest, ScaleIsKeptBetweenTenAndTwoHundred) {
  // The limits hold in the constructor and in the setter alike, so no clef keeps a value outside
  // 10 to 200: 5 becomes 10 and 300 becomes 200.
  const std::vector<std::pair<std::int32_t, std::int32_t>> rows{
      {0, 10}, {5, 10}, {10, 10}, {80, 80}, {200, 200}, {300, 200}, {INT32_MIN, 10}};
  auto clef = AddClef(960, 1, 100);
  for (const auto& [given, kept] : rows) {
    SCOPED_TRACE(given);
    EXPECT_EQ(MakeClef(&context, song, &notifier, &undo, stave, 0, 0, given)->GetScalePercent(),
              kept);
    clef->SetScalePercent(given);
    EXPECT_EQ(clef->GetScalePercent(), kept);
  }
}

TEST_F(ClefTest, ExtentsIgnoreTheScale) {
  // At 80 percent the box is still 40 wide and 40 to either side of the middle line, four full
  // line gaps of 10 each way.
  EXPECT_EQ(AddClef(960, 0, 80)->GetExtents(), (geom::Rect<int>{0, -40, 40, 40}));
}

TEST_F(ClefTest, PlacedClefIsDrawnAtItsScaledLineGap) {
  struct Row {
    std::int32_t type;
    std::int32_t scale;
    SymbolIndex symbol;
    int below;  // below the middle line
    float fontSize;
  };
  // The scale shrinks the line gap first and the rest follows from it: at 80 percent a gap of 10
  // becomes 8, the symbol stands two such gaps, 16, below the middle line, and the font size is 8
  // * 5.29.
  const std::vector<Row> rows{
      {0, 100, 71, 20, 52.9F}, {1, 80, 70, 16, 8 * 5.29F}, {4, 50, 66, 10, 5 * 5.29F}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.scale);
    renderer.records.clear();
    AddClef(960, row.type, row.scale)->DrawScaled(renderer, {300, kMiddleLine});
    const auto drawn = renderer.Of(Call::Symbol);
    ASSERT_EQ(drawn.size(), 1U);
    EXPECT_EQ(drawn[0].symbol, row.symbol);
    EXPECT_EQ(drawn[0].points.front(), (Point{300, kMiddleLine + row.below}));
    EXPECT_FLOAT_EQ(drawn[0].font->size, row.fontSize);
  }
  renderer.records.clear();
  // A type without a clef must not reach the renderer at all.
  AddClef(960, 9, 100)->DrawScaled(renderer, {300, kMiddleLine});
  EXPECT_TRUE(renderer.records.empty());
}

TEST_F(ClefTest, DisplayObjectStandsAtTheClefMark) {
  BuildPage();
  const auto objects = StaveClef()->CreateDisplayObjects(graphics::OutputDeviceType::Display);
  ASSERT_EQ(objects.size(), 1U);
  EXPECT_EQ(objects[0]->GetDisplayType(), DisplayObjectType::Clef);
  EXPECT_EQ(objects[0]->GetPosition(), (Point{kClefX, kMiddleLine}));
  // A clef change at a tick without a clef mark has no position.
  EXPECT_TRUE(
      AddClef(480, 1, 80)->CreateDisplayObjects(graphics::OutputDeviceType::Display).empty());
}

TEST_F(ClefTest, AClefChangeMovesAndUndoes) {
  BuildPage();
  auto bass = AddStave("Bass", 1, 100);
  auto clef = AddClef(960, 1, 80);
  clef->Start();
  clef->Finish(DropAt(480, bass));
  EXPECT_EQ(clef->GetTick(), 480);
  EXPECT_EQ(clef->GetStave(), bass);
  EXPECT_EQ(UndoName(), "Move Clef");
  EXPECT_TRUE(displayList.needsRebuild);
  // One undo brings back both the tick and the stave.
  song->Undo();
  EXPECT_EQ(clef->GetTick(), 960);
  EXPECT_EQ(clef->GetStave(), stave);
}

TEST_F(ClefTest, RefusedMovesLeaveNoUndoEntry) {
  BuildPage();
  auto change = AddClef(960, 1, 80);
  struct Row {
    const char* name;
    std::shared_ptr<Clef> clef;
    int playerStatus;
    CursorPos drop;
  };
  // The first row has a player status and a stave that would allow a move, so the refusal comes
  // from the clef itself. The others use a movable clef and break one condition each: status 0
  // means playing, or the drop has no stave.
  const std::vector<Row> rows{
      {"stave's clef at tick 0", StaveClef(), 2, DropAt(480, stave)},
      {"playing", change, 0, DropAt(480, stave)},
      {"no stave under the pointer", change, 2, DropAt(480, nullptr)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Tick tick = row.clef->GetTick();
    const auto before = UndoCount();
    context.playerStatus = row.playerStatus;
    row.clef->Start();
    row.clef->Finish(row.drop);
    EXPECT_EQ(row.clef->GetTick(), tick);
    EXPECT_EQ(UndoCount(), before);
    EXPECT_FALSE(displayList.needsRebuild);
  }
}

TEST_F(ClefTest, SetClefTypeSnapshotsOnlyAChange) {
  auto clef = AddClef(960, 1, 80);
  song->StartNewOperation("Stave Settings", kUndoableOperation);
  // Counted after the operation has begun, so the difference below comes from SetClefType alone.
  const auto before = UndoCount();
  clef->SetClefType(1);
  EXPECT_EQ(UndoCount(), before);
  clef->SetClefType(3);
  EXPECT_EQ(UndoCount(), before + 1);
  song->Undo();
  EXPECT_EQ(clef->GetClefType(), 1);
}

}  // namespace
}  // namespace qv::test
