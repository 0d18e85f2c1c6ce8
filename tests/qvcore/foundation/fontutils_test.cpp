/*
 * Checks three parts of the font helpers: the table of symbol names and ids, the map from symbol
 * id to glyph, and the conversion of font heights to page units. Ids come from the name table, and
 * the map then says which glyph code, offset and font draw each one. The map and the selected
 * height function are state shared across tests. For that reason the map tests run in a fixture
 * that puts the built-in map back, and the height selection test ends on the setting it started
 * from.
 */
#include "qvcore/foundation/fontutils.h"

#include <gtest/gtest.h>

#include <set>

namespace qv::FontUtils {
namespace {

// Restores the built-in map after a test that replaces it.
class SymbolMapTest : public ::testing::Test {
 protected:
  // GoogleTest runs this even when an ASSERT ended the test body early, so a failed test can't
  // pass its replaced map on to the next one.
  void TearDown() override { ReplaceSymbolMap(DefaultSymbolMap()); }
};

TEST(SymbolNamesTest, HoldsOneUniqueNameForEach129Ids) {
  const auto names = SymbolNames();
  ASSERT_EQ(names.size(), 129u);
  std::set<std::string_view> unique;
  for (const auto& row : names) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(unique.insert(row.name).second);
    // The set compares names with case while the lookup ignores it. Two names that differ just in
    // case would pass the set, but one of them would then get the wrong id here.
    EXPECT_EQ(SymbolIndexFromName(row.name), row.id);
    EXPECT_EQ(CheckSymbolCode(row.id), row.id);
  }
  EXPECT_EQ(names.front().id, 34);
  EXPECT_EQ(names.back().id, 226);
}

TEST(SymbolNamesTest, LooksNamesUpWithoutCase) {
  struct Row {
    const char* name;
    SymbolIndex expected;
  };
  const Row rows[] = {
      {"TrebleClef", 71}, {"trebleclef", 71}, {"treble", 0},      {"", 0},
      {"PLAYFROM", 36},   {"num0", 48},       {"orn15", 148},     {"dd_minimrest", 226},
      {"Region9", 219},   {"orn26", 0},       {"trebleclef ", 0}, {"D_CROTCHETREST", 121},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SymbolIndexFromName(row.name), row.expected);
  }
}

TEST(SymbolNamesTest, CheckSymbolCodeKeepsOnlyValidIds) {
  // A range check is not enough: 34 to 226 spans 193 codes, of which 129 are symbols. Codes 41,
  // 46, 63 and 127 lie inside the range but in gaps, so they give 0.
  const std::pair<int, int> rows[] = {
      {47, 47}, {190, 190}, {34, 34}, {226, 226}, {41, 0}, {46, 0},
      {63, 0},  {127, 0},   {227, 0}, {0, 0},     {33, 0}, {-71, 0},
  };
  for (const auto& [code, expected] : rows) {
    SCOPED_TRACE(code);
    EXPECT_EQ(CheckSymbolCode(code), expected);
  }
}

TEST_F(SymbolMapTest, BuiltInMapDrawsOwnCodesFromPrimaryFontButTwelveExceptions) {
  const std::string second(kSecondaryMusicFontName);
  const std::map<SymbolIndex, SymbolGlyph> exceptions{
      {65, SymbolGlyph(148, {-50, 0}, second)},
      {81, SymbolGlyph(71, {0, 0}, second)},
      {82, SymbolGlyph(70, {0, 0}, second)},
      {109, SymbolGlyph(109, {0, 0}, geom::Point<std::int32_t>{35, -18})},
      {148, SymbolGlyph(148, {-50, 0})},
      {220, SymbolGlyph(113, {-50, 0}, second)},
      {221, SymbolGlyph(121, {-50, 0}, second)},
      {222, SymbolGlyph(122, {-50, 0}, second)},
      {223, SymbolGlyph(123, {-50, 0}, second)},
      {224, SymbolGlyph(124, {-50, 0}, second)},
      {225, SymbolGlyph(125, {-50, 0}, second)},
      {226, SymbolGlyph(126, {-50, 0}, second)},
  };
  const auto& map = GetSymbolMap();
  ASSERT_EQ(map.size(), 129u);
  for (const auto& row : SymbolNames()) {
    SCOPED_TRACE(row.name);
    const auto exception = exceptions.find(row.id);
    // A symbol outside the exceptions must draw its own id, with no offset and no font name.
    // Symbol 226, by contrast, draws code 126 of the second font, shifted by -50.
    const SymbolGlyph expected =
        exception == exceptions.end() ? SymbolGlyph(row.id) : exception->second;
    ASSERT_TRUE(map.contains(row.id));
    EXPECT_EQ(map.at(row.id), expected);
  }
}

TEST_F(SymbolMapTest, LookUpsGiveNotFoundValuesForMissingIds) {
  EXPECT_EQ(GetSymbolGlyph(221), 121);
  EXPECT_EQ(GetSymbolGlyph(41), 0);
  EXPECT_EQ(GetSymbolFontName(81), "QV3 Symbols2");
  // Symbol 71 is in the map but names no font, so an empty name does not prove that a symbol is
  // missing.
  EXPECT_EQ(GetSymbolFontName(71), "");
  EXPECT_EQ(GetSymbolOffset(65), (geom::Point<std::int32_t>{-50, 0}));
  EXPECT_EQ(GetSymbolOffset(41), (geom::Point<std::int32_t>{}));
}

TEST_F(SymbolMapTest, ReplacedMapDropsUnlistedSymbols) {
  // The new map replaces the old one whole and is not merged into it: 81 had a font name in the
  // built-in map and has none after this.
  ReplaceSymbolMap({{71, SymbolGlyph(200, {10, -20}, "Other")}});
  EXPECT_EQ(GetSymbolGlyph(71), 200);
  EXPECT_EQ(GetSymbolOffset(71), (geom::Point<std::int32_t>{10, -20}));
  EXPECT_EQ(GetSymbolFontName(71), "Other");
  EXPECT_EQ(GetSymbolGlyph(70), 0);
  EXPECT_EQ(GetSymbolFontName(81), "");
  EXPECT_EQ(CheckSymbolCode(70), 70) << "validity follows the name table, not the map";
}

TEST(FontHeightTest, ConvertsPointsAndPixelsToPageUnits) {
  struct Row {
    int height;
    int points;
    int pixels;
  };
  // pixels: 16 px = 12 pt; 13 px = 9.75 pt rounds to 10 pt; -16 turns sign the other way.
  const Row rows[] = {
      {12, -212, 159}, {16, -282, 212}, {13, -229, 176}, {0, 0, 0}, {-16, 282, -212}, {1, -18, 18},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.height);
    EXPECT_EQ(PointsToPageUnits(row.height), row.points);
    // Pixel heights are rounded to whole points first and take the opposite sign: 1 px is 0.75 pt,
    // which rounds to 1 pt and gives 18, where 1 pt gives -18.
    EXPECT_EQ(PixelsToPageUnits(row.height), row.pixels);
  }
}

TEST(FontHeightTest, SelectionSwitchesTheCurrentFunction) {
  // Holds while nothing earlier in the process has selected another function. False selects points
  // and true selects pixels; both select calls set the same current function and return it.
  EXPECT_EQ(GetFontHeightFunction()(16), 212) << "pixel heights until changed";
  EXPECT_EQ(SelectFontHeightFunction(false)(12), -212);
  EXPECT_EQ(GetFontHeightFunction()(12), -212);
  EXPECT_EQ(SelectOffsetFunction(true)(16), 212);
  EXPECT_EQ(GetFontHeightFunction()(16), 212);
}

}  // namespace
}  // namespace qv::FontUtils
