/*
 * Checks how JSON font symbol maps are parsed and installed. The fixture writes each text to a
 * temporary file; ParseFontSymbolMap hands its result back, while ReadFontSymbolMap works on the
 * map held by FontUtils. That map outlives a single test, so the tests compare it with a copy
 * taken at their own start.
 */
#include "supportfiles/fontsymbolmapreader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "qvcore/foundation/fileutils.h"

namespace qv::io {
namespace {

namespace fs = std::filesystem;
using FontUtils::SymbolGlyph;
using FontUtils::SymbolIndexFromName;

class FontSymbolMapReaderTest : public ::testing::Test {
 protected:
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~FontSymbolMapReaderTest() override {
    std::error_code ignored;
    fs::remove(file, ignored);
  }
  // The temporary stream closes at the end of its statement, so the bytes are written out before a
  // reader opens the path. A second call overwrites the first text.
  const fs::path& Write(const std::string& json) {
    std::ofstream{file, std::ios::binary} << json;
    return file;
  }
  static std::string MapOf(const std::string& entries) {
    return R"({"fontSymbolMap": {"defaultFontName": "QVW Symbols", "symbolMap": )" + entries + "}}";
  }

  fs::path file = fs::temp_directory_path() / (FileUtils::RandomTempName() + ".json");
};

// Halves round away from zero: index 70.5 becomes 71 and -2.5 becomes -3. The absent y offset
// counts as 0.
TEST_F(FontSymbolMapReaderTest, EntriesBecomeGlyphsAndTheFirstOfASymbolWins) {
  const std::string name = std::string(FontUtils::SymbolNames()[3].name);
  const auto map = ParseFontSymbolMap(Write(MapOf(R"([{"name": ")" + name +
                                                  R"(", "index": 70.5, "xOffsetAsPercent": -50,
           "xOffsetHotSpotAsPercentage": 10, "yOffsetHotSpotAsPercentage": -2.5,
           "leftExtentAsPercentage": 1, "topExtentAsPercentage": 2,
           "rightExtentAsPercentage": 3, "bottomExtentAsPercentage": 4, "fontName": "QV3 Symbols2"},
          {"name": ")" + name + R"(", "index": 1},
          {"name": "no such symbol", "index": 9, "xOffsetHotSpotAsPercentage": 5,
           "leftExtentAsPercentage": 1, "topExtentAsPercentage": 2, "rightExtentAsPercentage": 3},
          {"name": "no index"}, {"index": 4}, 17, [1, 2]])")));
  // Seven elements leave two glyphs: the duplicate, the two incomplete objects and the two values
  // that are no objects add nothing.
  ASSERT_EQ(map.size(), 2u);
  const SymbolGlyph& glyph = map.at(SymbolIndexFromName(name));
  EXPECT_EQ(glyph, SymbolGlyph(71, {-50, 0}, geom::Point<std::int32_t>{10, -3},
                               geom::Rect<std::int32_t>{1, 2, 3, 4}, "QV3 Symbols2"));
  // An unknown name is stored under index 0, without a half hot spot or a partial extent.
  EXPECT_EQ(map.at(SymbolIndex{0}), SymbolGlyph(9));
}

TEST_F(FontSymbolMapReaderTest, AMapWithoutUsableEntriesLeavesTheBuiltInMap) {
  const auto before = FontUtils::GetSymbolMap();
  ReadFontSymbolMap(Write(MapOf("[]")));
  EXPECT_EQ(FontUtils::GetSymbolMap(), before);
  ReadFontSymbolMap(Write(R"({"fontSymbolMap": {"defaultFontName": "x"}})"));
  EXPECT_EQ(FontUtils::GetSymbolMap(), before);
  const std::string name = std::string(FontUtils::SymbolNames()[0].name);
  // An object serves as symbolMap too, its member values being the entries. One usable entry
  // replaces the whole map, so this step must follow the comparisons with before.
  ReadFontSymbolMap(Write(MapOf(R"({"b": {"name": ")" + name + R"(", "index": 5}})")));
  EXPECT_EQ(FontUtils::GetSymbolMap().size(), 1u);
}

TEST_F(FontSymbolMapReaderTest, FilesThatAreNotMapsThrowBeforeAnythingChanges) {
  const auto before = FontUtils::GetSymbolMap();
  const char* const broken[] = {
      "",
      "{ not json",
      "[1]",
      R"({"fontSymbolMap": {}})",
      R"({"fontSymbolMap": {"defaultFontName": 3}})",
      R"({"fontSymbolMap": {"defaultFontName": "x", "symbolMap": [{"name": 1, "index": 1}]}})",
      R"({"fontSymbolMap": {"defaultFontName": "x", "symbolMap": [{"name": "a", "index": "1"}]}})",
  };
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    EXPECT_ANY_THROW(ReadFontSymbolMap(Write(text)));
    EXPECT_EQ(FontUtils::GetSymbolMap(), before);
  }
  EXPECT_ANY_THROW(ReadFontSymbolMap(file.parent_path() / "missing-map.json"));
}

}  // namespace
}  // namespace qv::io
