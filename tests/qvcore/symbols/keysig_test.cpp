/*
 * Checks key signatures: where their accidentals stand, which naturals cancel the previous key,
 * and how they transpose, move, undo and are placed on the page. Static functions work out the
 * positions for a clef, and DrawSymbols turns them into symbols, looking back to the stave's
 * earlier key when cancelling is on. Changes are made inside song operations, and the tests
 * compare the key, the undo count and the notifications before and after.
 */
#include "qvcore/symbols/keysig.h"

#include <gtest/gtest.h>

#include <climits>

#include "qvcore/display/displayobject.h"
#include "qvcore/records/editselectedargs.h"
#include "symbolfixture.h"

namespace qv::test {
namespace {

using Call = RecordingRenderer::Call;
using Point = geom::Point<int>;

constexpr int kTreble = 0;
constexpr int kBass = 1;
constexpr int kAlto = 2;
constexpr int kTenor = 3;
// Keys are numbered by their accidentals around C major: 8 plus the sharps or minus the flats. D
// major with two sharps is 10, and E flat major with three flats is 5. The usable numbers run from
// 1 to 15.
constexpr std::int32_t kCMajor = 8;

// Positions are steps from the middle line, with negative ones above it. In the treble clef the
// first sharp is at -4, the top line, and the first flat at 0. The bass clef sets its flats two
// steps lower, so 0, -3, 1 become 2, -1, 3.
TEST(KeySigPositionsTest, AccidentalsStandWhereTheClefPutsThem) {
  struct Row {
    const char* name;
    int kind;
    int count;
    int clef;
    std::vector<int> expected;
  };
  const std::vector<Row> rows{
      {"treble sharps", KeySig::kSharp, 7, kTreble, {-4, -1, -5, -2, 1, -3, 0}},
      {"treble flats", KeySig::kFlat, 7, kTreble, {0, -3, 1, -2, 2, -1, 3}},
      {"bass flats", KeySig::kFlat, 3, kBass, {2, -1, 3}},
      {"tenor sharps", KeySig::kSharp, 3, kTenor, {2, -2, 1}},
      {"alto sharps", KeySig::kSharp, 2, kAlto, {-3, 0}},
      {"unknown clef as drum", KeySig::kSharp, 2, 42, {0, 3}},
      {"count bounded to seven", KeySig::kFlat, INT_MAX, kTreble, {0, -3, 1, -2, 2, -1, 3}},
      {"negative count", KeySig::kSharp, -3, kTreble, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(KeySig::GetAccidentalPositions(row.kind, row.count, row.clef), row.expected);
  }
}

TEST(KeySigPositionsTest, CancellationKeepsOnlyWhatTheNewKeyDrops) {
  // Different kinds cancel everything; the same kind cancels the accidentals dropped.
  EXPECT_EQ(KeySig::GetCancelPositions(KeySig::kSharp, 2, KeySig::kFlat, 1, kTreble),
            (std::vector<int>{-4, -1}));
  // Going from three sharps to two drops only the third, which stands at -5.
  EXPECT_EQ(KeySig::GetCancelPositions(KeySig::kSharp, 3, KeySig::kSharp, 2, kTreble),
            (std::vector<int>{-5}));
  EXPECT_TRUE(KeySig::GetCancelPositions(KeySig::kSharp, 0, KeySig::kSharp, 1, kTreble).empty());
  // The count is bounded before it is used, so even INT_MAX flats give seven positions.
  EXPECT_EQ(KeySig::GetCancelPositions(KeySig::kFlat, INT_MAX, KeySig::kFlat, 0, kTreble).size(),
            7U);
}

// Adds key signatures to the shared song and draws them as the page would.
class KeySigTest : public SymbolFixture {
 protected:
  std::shared_ptr<KeySig> AddKeySig(Tick tick, std::int32_t key,
                                    const std::shared_ptr<Stave>& on = nullptr) {
    auto keySig = MakeKeySig(&context, song, &notifier, &undo, on ? on : stave, tick, {key, 0}, 0);
    song->AddToList(keySig);
    return keySig;
  }

  // Draws as the key signature's display object does on the renderer.
  std::vector<RecordingRenderer::Record> DrawAsDisplayed(const std::shared_ptr<KeySig>& keySig,
                                                         Point at) {
    // Cancelling naturals are drawn only when the renderer holds a display object, so a test that
    // expects them has to set one first.
    renderer.currentObject =
        MakeDisplayObject(at, {}, keySig, DisplayObjectType::KeySig, nullptr, -1);
    keySig->DrawSymbols(renderer, at, -1);
    return renderer.Of(Call::Symbol);
  }
};

TEST_F(KeySigTest, CancellingNaturalsComeBeforeTheNewKey) {
  displaySettings.cancelKeySignatures = 1;
  struct Expected {
    SymbolIndex symbol;
    Point at;
  };
  // The stave's own C major at tick 0 is the previous key when no other is added, and it leaves
  // nothing to cancel.
  struct Row {
    const char* name;
    std::int32_t previous;  // 0: only the stave's C major at tick 0
    std::int32_t key;
    std::vector<Expected> symbols;
  };
  const Point at{500, kMiddleLine};
  // The first row drops one of three sharps: a natural at position -5, then two sharps at -4 and
  // -1, each a gap of 10 further right. A symbol's y is the middle line, 140, plus 5 for each
  // step, plus 5 more: -5 gives 140 - 25 + 5 = 120.
  const std::vector<Row> rows{
      {"D after A", 11, 10, {{111, {500, 120}}, {109, {510, 125}}, {109, {520, 140}}}},
      {"F after D", 10, 7, {{111, {500, 125}}, {111, {510, 140}}, {110, {520, 145}}}},
      {"C after F", 7, 8, {{111, {500, 145}}}},
      {"G after C", 0, 9, {{109, {500, 125}}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets its own stave, so that the keys of earlier rows cannot become the previous key
    // here.
    const auto own = AddStave(row.name, kTreble);
    if (row.previous != 0) AddKeySig(480, row.previous, own);
    auto keySig = AddKeySig(960, row.key, own);
    renderer.records.clear();
    const auto drawn = DrawAsDisplayed(keySig, at);
    ASSERT_EQ(drawn.size(), row.symbols.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].symbol, row.symbols[i].symbol) << i;
      EXPECT_EQ(drawn[i].points.front(), row.symbols[i].at) << i;
    }
  }
}

TEST_F(KeySigTest, DrawsInBlackMusicFontsAtTheLineGap) {
  auto keySig = AddKeySig(960, 10);
  keySig->DrawSymbols(renderer, {500, kMiddleLine}, -1);
  const auto drawn = renderer.Of(Call::Symbol);
  ASSERT_EQ(drawn.size(), 2U);
  EXPECT_EQ(drawn[0].font->faceName, flags.musicFontName);
  // The font size follows the line gap, so the accidentals grow and shrink with the stave.
  EXPECT_FLOAT_EQ(drawn[0].font->size, kGap * 5.29F);
  EXPECT_EQ(drawn[0].secondaryFont->faceName, flags.musicFontName2);
  EXPECT_EQ(drawn[0].pen->colour, graphics::Colour(0xff000000));
  EXPECT_FLOAT_EQ(drawn[0].pen->width, 1.0F);
  EXPECT_FLOAT_EQ(drawn[0].pen->miterLimit, 10.0F);
}

TEST_F(KeySigTest, WithoutCancellingOrOutsideItsDisplayOnlyTheNewKeyIsDrawn) {
  AddKeySig(480, 11);
  auto keySig = AddKeySig(960, 10);
  EXPECT_EQ(DrawAsDisplayed(keySig, {500, kMiddleLine}).size(), 2U);  // setting off
  // One gap for each of the two sharps plus one more makes 30, starting half a gap left of the
  // position: -5 to 25.
  EXPECT_EQ(keySig->GetExtents(), (geom::Rect<int>{-5, -40, 25, 40}));

  displaySettings.cancelKeySignatures = 1;
  renderer.records.clear();
  renderer.currentObject.reset();
  // The earlier key has three sharps and cancelling is on, but without a display object the
  // naturals are left out and only the two new sharps appear.
  keySig->DrawSymbols(renderer, {500, kMiddleLine}, -1);  // no display object attached
  EXPECT_EQ(renderer.Of(Call::Symbol).size(), 2U);
  // The extents make room for the three naturals as well.
  EXPECT_EQ(keySig->GetExtents(), (geom::Rect<int>{-5, -40, 55, 40}));
}

TEST_F(KeySigTest, CMajorIsOneLineGapWideAndDrawsNothing) {
  auto keySig = AddKeySig(960, kCMajor);
  EXPECT_EQ(keySig->GetExtents(), (geom::Rect<int>{-5, -40, 5, 40}));
  context.lineGap = 9;
  // An odd gap rounds to the left: 9 / 2 is 4, so the box runs from -4 to 5. Its height is four
  // gaps each way, 36.
  EXPECT_EQ(keySig->GetExtents(), (geom::Rect<int>{-4, -36, 5, 36}));
  keySig->DrawSymbols(renderer, {500, kMiddleLine}, -1);
  EXPECT_TRUE(renderer.records.empty());
}

TEST_F(KeySigTest, AStaveWithoutClefsUsesTheTrebleClef) {
  auto bass = AddStave("Bass", kBass);
  auto keySig = AddKeySig(960, 5, bass);  // three flats
  keySig->DrawSymbols(renderer, {0, 0}, -1);
  // Position 2 in steps of 5, plus the same 5 that every symbol is lowered by.
  EXPECT_EQ(renderer.Of(Call::Symbol)[0].points.front().y, 15);  // bass: position 2

  // Never added to the song, so there is no clef to be found for it and the treble positions
  // apply.
  auto orphan = std::make_shared<Stave>(&context, song, &notifier, &undo, 0, 2, 2, "Loose", false,
                                        false, 0, 9, true, true, false, false);
  auto loose = MakeKeySig(&context, song, &notifier, &undo, orphan, 960, {5, 0}, 0);
  renderer.records.clear();
  loose->DrawSymbols(renderer, {0, 0}, -1);
  EXPECT_EQ(renderer.Of(Call::Symbol)[0].points.front().y, 5);  // treble: position 0
}

TEST_F(KeySigTest, KeyIndexOutsideTheTableBecomesCMajor) {
  auto placed = AddKeySig(480, 10);
  // 0 and 16 lie just outside the two ends of the table; the others test far and negative values.
  for (const std::int32_t bad : {0, 16, -3, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(bad);
    auto made = MakeKeySig(&context, song, &notifier, &undo, stave, 0, {bad, 0}, 0);
    EXPECT_EQ(made->GetKeySigDetails().keySigType, kCMajor);
    EXPECT_EQ(made->GetAccidentalCount(), 0);
    // Puts a valid key back first. Without this, the key would still be C major from the round
    // before and the next check would prove nothing.
    placed->SetKeySig({10, 0});
    placed->SetKeySig({bad, 1});
    // Only the key is replaced; the mode given with it is kept.
    EXPECT_EQ(placed->GetKeySigDetails(), (KeySigDetails{kCMajor, 1}));
  }
}

TEST_F(KeySigTest, SetKeySigTakesOneSnapshotAndUndoes) {
  auto keySig = AddKeySig(480, 10);
  song->StartNewOperation("Edit Key Signature", kUndoableOperation);
  notifier.ClearRecords();
  keySig->SetKeySig({3, 1});
  keySig->SetKeySig({3, 1});
  // The second call brings the values already set, so it must not notify again.
  EXPECT_EQ(notifier.objectEvents.size(), 1U);
  song->Undo();
  EXPECT_EQ(keySig->GetKeySigDetails(), (KeySigDetails{10, 0}));
  song->Redo();
  EXPECT_EQ(keySig->GetKeySigDetails(), (KeySigDetails{3, 1}));
}

TEST_F(KeySigTest, TransposeByStaysOnItsSide) {
  auto keySig = AddKeySig(480, 7);  // F major
  notifier.ClearRecords();
  keySig->TransposeBy(0);
  EXPECT_TRUE(notifier.objectEvents.empty());
  keySig->TransposeBy(2);
  // Two semitones up from F is G. The key would stay on the flat side if it could, but no flat key
  // starts on G, so it takes the one sharp of G major.
  EXPECT_EQ(keySig->GetKeySigDetails().keySigType, 9);  // G major: no flat key on G
}

TEST_F(KeySigTest, EditSelectedTransposesOnlyByARelativePitchText) {
  auto keySig = AddKeySig(480, 10);  // D major
  song->StartNewOperation("Edit Selected", kUndoableOperation);
  const auto before = UndoCount();
  records::EditSelectedArgs args;
  args.octave = records::kMultipleValues;
  // Without a sign the text names a pitch and not a distance, so the key stays and no snapshot is
  // taken.
  args.noteName = "4";
  keySig->EditSelectedKey(args);
  EXPECT_EQ(keySig->GetKeySigDetails().keySigType, 10);
  EXPECT_EQ(UndoCount(), before);

  // Two semitones up from D, 10, gives E with four sharps, 12.
  args.noteName = "+2";
  keySig->EditSelectedKey(args);
  EXPECT_EQ(keySig->GetKeySigDetails().keySigType, 12);  // E major

  args.noteName = "+99999999999";  // overflow reads as 0: no change
  keySig->EditSelectedKey(args);
  EXPECT_EQ(keySig->GetKeySigDetails().keySigType, 12);
}

TEST_F(KeySigTest, OneEditOfSeveralKeysUndoesAndRedoesTogether) {
  auto bass = AddStave("Bass", kBass);
  auto first = AddKeySig(480, 10);        // D major
  auto second = AddKeySig(480, 5, bass);  // E flat major
  song->StartNewOperation("Edit Selected", kUndoableOperation);
  records::EditSelectedArgs args;
  args.octave = "+0";
  args.noteName = "+abc";  // no digits: no change
  first->EditSelectedKey(args);
  args.noteName = "-2";
  first->EditSelectedKey(args);
  second->EditSelectedKey(args);
  EXPECT_EQ(first->GetKeySigDetails().keySigType, 8);   // C major
  // Two semitones down from E flat. C sharp major, 15, would sound the same, but a key with flats
  // stays with flats, so the result is D flat, 3.
  EXPECT_EQ(second->GetKeySigDetails().keySigType, 3);  // D flat major
  // Both keys were changed in one operation, so one undo must restore them both, although each
  // took its own snapshot.
  song->Undo();
  EXPECT_EQ(first->GetKeySigDetails().keySigType, 10);
  EXPECT_EQ(second->GetKeySigDetails().keySigType, 5);
  song->Redo();
  EXPECT_EQ(first->GetKeySigDetails().keySigType, 8);
  EXPECT_EQ(second->GetKeySigDetails().keySigType, 3);
}

TEST_F(KeySigTest, PropertiesNameTheKeyAndMode) {
  auto keySig = MakeKeySig(&context, song, &notifier, &undo, stave, 0, {11, 1}, 0);
  auto properties = keySig->GetProperties();
  EXPECT_EQ(properties["keySigType"], "A Major/F# Minor");
  // The mode picks its own name, and one without a name, such as the 5 below, gives an empty text.
  // The key's text names both the major and the minor key whichever mode is set.
  EXPECT_EQ(properties["keySigMode"], "Minor");
  EXPECT_EQ(properties["tick"], "0");
  keySig = MakeKeySig(&context, song, &notifier, &undo, stave, 0, {11, 5}, 0);
  EXPECT_EQ(keySig->GetProperties()["keySigMode"], "");
}

TEST_F(KeySigTest, DisplayObjectStandsAtTheKeyMarkOnTheMiddleLine) {
  BuildPage();
  auto key = AddKeySig(0, 10);
  // A shift by hand moves the position and the box together.
  key->SetXAdjust(3);
  const auto objects = key->CreateDisplayObjects(graphics::OutputDeviceType::Display);
  ASSERT_EQ(objects.size(), 1U);
  EXPECT_EQ(objects[0]->GetDisplayType(), DisplayObjectType::KeySig);
  EXPECT_EQ(objects[0]->GetPosition(), (Point{kKeySigX + 3, kMiddleLine}));
  // The position is x 153 on the middle line at 140. Two sharps reach from 5 left of it to 25
  // right, and 40 up and down.
  EXPECT_EQ(objects[0]->GetRect(), (geom::Rect<int>{148, 100, 178, 180}));

  auto late = AddKeySig(5000, 10);  // no system holds the tick
  EXPECT_TRUE(late->CreateDisplayObjects(graphics::OutputDeviceType::Display).empty());
}

TEST_F(KeySigTest, MoveGoesToTheDropTickAndStaveAsOneUndoableOperation) {
  BuildPage();
  auto bass = AddStave("Bass", kBass, 100);
  auto keySig = AddKeySig(480, 10);
  keySig->Start();
  keySig->Finish(DropAt(960, bass));
  EXPECT_EQ(keySig->GetTick(), 960);
  EXPECT_EQ(keySig->GetStave(), bass);
  EXPECT_EQ(UndoName(), "Move Key Signature");
  EXPECT_TRUE(displayList.needsRebuild);
  // The page window is invalidated exactly once for the whole move.
  EXPECT_EQ(pageWindow.invalidations, std::vector<bool>{false});
  song->Undo();
  EXPECT_EQ(keySig->GetTick(), 480);
  EXPECT_EQ(keySig->GetStave(), stave);
  song->Redo();
  EXPECT_EQ(keySig->GetTick(), 960);
}

TEST_F(KeySigTest, RefusedDropChangesNothingAndLeavesNoUndoEntry) {
  BuildPage();
  auto keySig = AddKeySig(480, 10);
  struct Row {
    const char* name;
    int playerStatus;
    CursorPos drop;
  };
  // Each row breaks one condition: status 0 means playing, a location without a stave, and a
  // default position with no location at all.
  const std::vector<Row> rows{
      {"playing", 0, DropAt(960, stave)},
      {"no stave under the pointer", 2, DropAt(960, nullptr)},
      {"no location", 2, CursorPos{}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto before = UndoCount();
    context.playerStatus = row.playerStatus;
    keySig->Start();
    keySig->Finish(row.drop);
    EXPECT_EQ(keySig->GetTick(), 480);
    // Checked after Finish, so an operation opened by Start and then refused would show up here.
    EXPECT_EQ(UndoCount(), before);
  }
}

}  // namespace
}  // namespace qv::test
