// Checks the shipped music fonts: each loads, holds a glyph for every code the symbol map can
// ask of it, maps nothing in the plain character range, carries no reserved name, and places
// the glyphs the drawing code positions by formula where that code expects them.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "paths/testpaths.h"
#include "qvcore/foundation/fontutils.h"

namespace {

constexpr FT_ULong kSymbolBase = 0xF000;
constexpr double kSpacesPerEm = 5.29;

const std::filesystem::path kFontFolder = qv::test::ShippedFonts();

struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

class MusicFontFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    library_.reset(library);
  }

  FacePtr Open(const std::string& file) {
    FT_Face face = nullptr;
    const auto path = (kFontFolder / file).string();
    EXPECT_EQ(FT_New_Face(library_.get(), path.c_str(), 0, &face), 0) << path;
    return FacePtr(face);
  }

  LibraryPtr library_;
};

std::set<int> PrimaryCodes() {
  std::set<int> codes;
  for (const auto& row : qv::FontUtils::SymbolNames()) codes.insert(row.id);
  return codes;
}

std::set<int> SecondaryCodes() {
  std::set<int> codes;
  for (const auto& [id, glyph] : qv::FontUtils::DefaultSymbolMap())
    if (!glyph.fontName.empty()) codes.insert(glyph.glyphIndex);
  return codes;
}

// The tab file's ASCII marks are served above 0x80 (the display maps them when it draws).
constexpr int kTabBlank = 0x87;

std::set<int> TabCodes() {
  std::set<int> codes{179, 0xD5, 0xD1, 0xB8, 0xC3, 0xC5, 0xB4};
  for (int mark = 0x80; mark <= kTabBlank; ++mark) codes.insert(mark);
  for (int digit = 0x90; digit <= 0x99; ++digit) codes.insert(digit);
  return codes;
}

struct FontFile {
  const char* file;
  const char* family;
  std::set<int> (*codes)();
};

const FontFile kFonts[] = {
    {"QVWSymbols.otf", "QVW Symbols", PrimaryCodes},
    {"QV3Symbols2.otf", "QV3 Symbols2", SecondaryCodes},
    {"QVWGuitarTabs.otf", "QVW Guitar Tabs", TabCodes},
};

TEST_F(MusicFontFileTest, EachFontHasASymbolGlyphForEveryCodeItServes) {
  for (const auto& font : kFonts) {
    SCOPED_TRACE(font.file);
    const auto face = Open(font.file);
    ASSERT_TRUE(face);
    EXPECT_STREQ(face->family_name, font.family);
    ASSERT_EQ(face->num_charmaps, 1);
    ASSERT_EQ(face->charmaps[0]->encoding, FT_ENCODING_MS_SYMBOL);
    ASSERT_EQ(FT_Set_Charmap(face.get(), face->charmaps[0]), 0);
    for (const int code : font.codes()) {
      SCOPED_TRACE(code);
      const FT_UInt glyph = FT_Get_Char_Index(face.get(), kSymbolBase + code);
      ASSERT_NE(glyph, 0u);
      if (code == kTabBlank) continue;
      ASSERT_EQ(FT_Load_Glyph(face.get(), glyph, FT_LOAD_NO_SCALE), 0);
      EXPECT_GT(face->glyph->outline.n_points, 0) << "code has no ink";
    }
  }
}

// A chord's title may be drawn in the tab font's face: no printable ASCII may meet a grid mark.
TEST_F(MusicFontFileTest, TheTabFontServesNoPrintableAscii) {
  const auto face = Open("QVWGuitarTabs.otf");
  ASSERT_TRUE(face);
  ASSERT_EQ(FT_Set_Charmap(face.get(), face->charmaps[0]), 0);
  for (int code = 0x20; code < 0x7F; ++code) {
    EXPECT_EQ(FT_Get_Char_Index(face.get(), kSymbolBase + code), 0u) << "code " << code;
  }
}

TEST_F(MusicFontFileTest, NoFontMapsThePlainCharacterRange) {
  for (const auto& font : kFonts) {
    SCOPED_TRACE(font.file);
    const auto face = Open(font.file);
    ASSERT_TRUE(face);
    for (FT_Int map = 0; map < face->num_charmaps; ++map) {
      ASSERT_EQ(FT_Set_Charmap(face.get(), face->charmaps[map]), 0);
      for (FT_ULong code = 0; code < 0x100; ++code)
        EXPECT_EQ(FT_Get_Char_Index(face.get(), code), 0u) << "code " << code;
    }
  }
}

TEST_F(MusicFontFileTest, FilesCarryNoReservedFontName) {
  for (const auto& font : kFonts) {
    SCOPED_TRACE(font.file);
    std::ifstream in(kFontFolder / font.file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    std::ranges::transform(bytes, bytes.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(bytes.find("emmentaler"), std::string::npos);
    EXPECT_EQ(bytes.find("feta"), std::string::npos);
  }
}

// Ink box of a primary glyph in staff spaces, y up from the baseline.
struct Box {
  double left, bottom, right, top;
};

Box InkInSpaces(FT_Face face, int code) {
  const FT_UInt glyph = FT_Get_Char_Index(face, kSymbolBase + code);
  EXPECT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE), 0);
  FT_BBox box;
  EXPECT_EQ(FT_Outline_Get_BBox(&face->glyph->outline, &box), 0);
  const double space = face->units_per_EM / kSpacesPerEm;
  return {box.xMin / space, box.yMin / space, box.xMax / space, box.yMax / space};
}

TEST_F(MusicFontFileTest, GlyphsSitWhereTheDrawingFormulasPutThem) {
  const auto face = Open("QVWSymbols.otf");
  ASSERT_TRUE(face);
  ASSERT_EQ(FT_Set_Charmap(face.get(), face->charmaps[0]), 0);
  struct Row {
    const char* name;
    int code;
    double (*measure)(const Box&);
    double expected;
  };
  const auto centreY = [](const Box& b) { return (b.bottom + b.top) / 2; };
  const Row rows[] = {
      // Heads are drawn half a space below their centre from their left edge, 1.3 spaces wide.
      {"crotchet head centre", 99, centreY, 0.5},
      {"crotchet head left", 99, [](const Box& b) { return b.left; }, 0.0},
      {"crotchet head right", 99, [](const Box& b) { return b.right; }, 1.3},
      {"minim head right", 98, [](const Box& b) { return b.right; }, 1.3},
      {"sharp centre", 109, centreY, 0.5},
      // Time-signature digits stand two spaces tall on the baseline.
      {"digit bottom", 52, [](const Box& b) { return b.bottom; }, 0.0},
      {"digit top", 52, [](const Box& b) { return b.top; }, 2.0},
      // The quaver flag tops the stem 3.5 spaces above the head centre.
      {"quaver flag top", 103, [](const Box& b) { return b.top; }, 4.0},
      {"quaver flag foot (down)", 76, [](const Box& b) { return b.bottom; }, -3.5},
      // The curly brace is eight spaces tall from its drawing point up.
      {"brace bottom", 180, [](const Box& b) { return b.bottom; }, 0.0},
      {"brace top", 180, [](const Box& b) { return b.top; }, 8.0},
      // A minim rest sits on its line, a semibreve rest hangs from it.
      {"minim rest bottom", 114, [](const Box& b) { return b.bottom; }, 0.0},
      {"semibreve rest top", 115, [](const Box& b) { return b.top; }, 0.0},
      {"treble clef left", 71, [](const Box& b) { return b.left; }, 0.0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(row.measure(InkInSpaces(face.get(), row.code)), row.expected, 0.03);
  }
}

// The note display draws an accidental 1.5 spaces left of the note's x, whose head starts half
// a head width (0.65 spaces) left of that x; a key signature sets its sharps or flats one space
// apart.
TEST_F(MusicFontFileTest, AccidentalsEndClearOfTheHeadAndFitTheKeySignatureStep) {
  constexpr double kHeadLeft = 1.5 - 1.3 / 2;
  constexpr double kKeySignatureStep = 1.0;
  const auto face = Open("QVWSymbols.otf");
  ASSERT_TRUE(face);
  ASSERT_EQ(FT_Set_Charmap(face.get(), face->charmaps[0]), 0);
  struct Row {
    const char* name;
    int code;
    bool inKeySignatures;
  };
  const Row rows[] = {
      {"sharp", 109, true},
      {"flat", 110, true},
      {"natural", 111, true},
      {"double sharp", 112, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const Box ink = InkInSpaces(face.get(), row.code);
    const double white = kHeadLeft - ink.right;
    EXPECT_GE(white, 0.15);
    EXPECT_LE(white, 0.3);
    if (row.inKeySignatures) {
      EXPECT_LE(ink.right - ink.left, kKeySignatureStep - 0.15);
    }
  }
}

double AdvanceInSpaces(FT_Face face, int code) {
  const FT_UInt glyph = FT_Get_Char_Index(face, kSymbolBase + code);
  EXPECT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE), 0);
  return static_cast<double>(face->glyph->metrics.horiAdvance) /
         (face->units_per_EM / kSpacesPerEm);
}

// Double-dotted rests are drawn moved left by their offset (in percent of their advance); so
// moved, each must start and stand where the dotted rest of the same value stands unmoved.
TEST_F(MusicFontFileTest, DoubleDottedRestsAgreeWithTheirOffsets) {
  const auto primary = Open("QVWSymbols.otf");
  const auto secondary = Open("QV3Symbols2.otf");
  ASSERT_TRUE(primary && secondary);
  ASSERT_EQ(FT_Set_Charmap(primary.get(), primary->charmaps[0]), 0);
  ASSERT_EQ(FT_Set_Charmap(secondary.get(), secondary->charmaps[0]), 0);
  const std::pair<int, int> rests[] = {{220, 113}, {221, 121}, {222, 122}, {223, 123},
                                       {224, 124}, {225, 125}, {226, 126}};
  for (const auto& [doubleDotted, dotted] : rests) {
    SCOPED_TRACE(doubleDotted);
    ASSERT_FALSE(qv::FontUtils::GetSymbolFontName(doubleDotted).empty());
    const int code = qv::FontUtils::GetSymbolGlyph(doubleDotted);
    const double offset = qv::FontUtils::GetSymbolOffset(doubleDotted).x / 100.0;
    const Box ink = InkInSpaces(secondary.get(), code);
    const Box single = InkInSpaces(primary.get(), dotted);
    EXPECT_NEAR(ink.left + offset * AdvanceInSpaces(secondary.get(), code), single.left, 0.05);
    EXPECT_NEAR(ink.bottom, single.bottom, 0.05);
    EXPECT_GT(ink.right - ink.left, single.right - single.left);  // the second dot
  }
}

}  // namespace
