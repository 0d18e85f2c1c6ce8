/*
 * Pins the byte layout of symbol definition records and the lookup of definitions in a list. A
 * record holds title, font, point size, symbol text and offset, with texts behind a length byte
 * and numbers 2 bytes wide up to revision 74 and 4 bytes from 75. Most tests write a definition
 * through one helper and compare the bytes or read them back at the same revision. Reading at a
 * revision of the other width would take the fields from the wrong places.
 */
#include "qvcore/foundation/symboldefinition.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

SymbolDefinition Definition(std::string title, std::int32_t pointSize, std::u16string text,
                            geom::Point<int> offset = {1, -2}) {
  return SymbolDefinition(std::move(title), "Serif", pointSize, std::move(text), offset);
}

std::vector<std::uint8_t> Written(const SymbolDefinition& definition, int revision) {
  // The buffer must be sized for the same revision as the write. The 0xEE filling makes a byte
  // that the writer leaves untouched show up in a comparison.
  std::vector<std::uint8_t> bytes(definition.GetRecordSize(revision), 0xEE);
  EXPECT_TRUE(definition.WriteRecord(bytes, revision).has_value());
  return bytes;
}

TEST(SymbolDefinitionTest, TextFormAndRecordSize) {
  const SymbolDefinition definition("A", "F", 24, u"%", {1, -2});
  EXPECT_EQ(definition.ToString(), "listingTitle A symbol % font F pointSize 24 offset (1, -2)");
  EXPECT_EQ(fmt::format("{}", definition), definition.ToString());
  // Three one-letter texts with their length bytes take 6 bytes. The three numbers add 12 at
  // revision 75 and 6 at revision 74. The symbol counts in UTF-8 bytes, so U+00E9 adds one more
  // and U+E051 two.
  EXPECT_EQ(definition.GetRecordSize(75), 18u);
  EXPECT_EQ(definition.GetRecordSize(74), 12u);
  EXPECT_EQ(SymbolDefinition("A", "F", 24, u"\u00E9", {}).GetRecordSize(77), 19u);
  EXPECT_EQ(SymbolDefinition("A", "F", 24, u"\uE051", {}).GetRecordSize(77), 20u);
}

TEST(SymbolDefinitionTest, RecordBytesAtBothWidths) {
  const SymbolDefinition definition("Cod", "Serif", 12, u"%", {1, -2});
  // The offset -2 is stored as 0xFE followed by zeros, not sign-extended: only the low byte
  // carries the number.
  const std::vector<std::uint8_t> wide{3, 'C', 'o', 'd', 5, 'S', 'e', 'r', 'i',  'f', 12, 0,
                                       0, 0,   1,   '%', 1, 0,   0,   0,   0xFE, 0,   0,  0};
  EXPECT_EQ(Written(definition, 77), wide);
  const std::vector<std::uint8_t> narrow{3,   'C', 'o', 'd', 5,   'S', 'e', 'r',  'i',
                                         'f', 12,  0,   1,   '%', 1,   0,   0xFE, 0};
  EXPECT_EQ(Written(definition, 74), narrow);
}

// Exported files (revision 74) are read with 2-byte fields, so they must be written so.
TEST(SymbolDefinitionTest, RoundTripsAtEveryWrittenRevision) {
  // -128 and 127 are the ends of what a signed byte holds, so these offsets must survive
  // unchanged. Revisions 74 and 75 lie on either side of the change of width.
  const SymbolDefinition definition("Coda", "QVW Symbols", -7, u"\u00E9\uE051x", {-128, 127});
  for (const int revision : {40, 74, 75, 77}) {
    SCOPED_TRACE(revision);
    const auto read = SymbolDefinition::ReadRecord(Written(definition, revision), revision);
    ASSERT_TRUE(read.has_value()) << read.error().description;
    EXPECT_EQ(*read, definition);
  }
}

TEST(SymbolDefinitionTest, NumbersOutsideAByteKeepTheirLowByte) {
  const SymbolDefinition definition("Big", "F", 200, u"x", {300, -129});
  const auto read = SymbolDefinition::ReadRecord(Written(definition, 77), 77);
  ASSERT_TRUE(read.has_value());
  // 200 is 0xC8, which reads back as -56. 300 is 0x12C and keeps 0x2C, 44; -129 ends in 0x7F, 127.
  EXPECT_EQ(read->GetPointSize(), -56);
  EXPECT_EQ(read->GetOffset(), (geom::Point<int>{44, 127}));
}

TEST(SymbolDefinitionTest, OversizedTextsAreRefused) {
  // The length byte is signed, so 127 is the longest text; 128 would read back as a negative
  // length. The refusal must come before the first byte is written, which the untouched zeros
  // show.
  const SymbolDefinition longTitle(std::string(128, 'a'), "F", 12, u"x", {});
  std::vector<std::uint8_t> bytes(longTitle.GetRecordSize(77), 0);
  const auto written = longTitle.WriteRecord(bytes, 77);
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().code, 14);
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(bytes.size(), 0));
  const SymbolDefinition fits(std::string(127, 'a'), "F", 12, u"x", {});
  // A buffer one byte too short is refused as well, though the texts fit.
  std::vector<std::uint8_t> small(fits.GetRecordSize(77) - 1, 0);
  EXPECT_FALSE(fits.WriteRecord(small, 77).has_value());
}

TEST(SymbolDefinitionTest, DamagedRecordsAreErrors) {
  const auto good = Written(SymbolDefinition("Cod", "Serif", 12, u"%", {1, 2}), 77);
  struct Row {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Row> rows{
      {"empty", {}}, {"title past the end", {10, 'a'}}, {"negative length", {0x80}}};
  // Each proper prefix of a good record must fail, wherever in a field the cut falls.
  for (std::size_t cut = 1; cut < good.size(); ++cut) {
    rows.push_back({"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + cut)});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto read = SymbolDefinition::ReadRecord(row.bytes, 77);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().code, 14);
  }
}

TEST(SymbolDefinitionTest, NarrowTitlesReadAsWindows1252) {
  // Both 0xE9 bytes are lone Windows-1252 letters. Writing the definition again makes the symbol
  // two bytes long, so the record grows from 13 to 14 bytes and does not match the one read.
  const std::vector<std::uint8_t> bytes{2, 'C', 0xE9, 1, 'F', 12, 0, 1, 0xE9, 0, 0, 0, 0};
  const auto read = SymbolDefinition::ReadRecord(bytes, 60);
  ASSERT_TRUE(read.has_value()) << read.error().description;
  EXPECT_EQ(read->GetListingTitle(), "C\u00E9");
  EXPECT_EQ(read->GetSymbol(), u"\u00E9");
  // The title keeps its byte; the symbol text is written as UTF-8.
  const std::vector<std::uint8_t> written{2, 'C', 0xE9, 1, 'F', 12, 0, 2, 0xC3, 0xA9, 0, 0, 0, 0};
  EXPECT_EQ(Written(*read, 60), written);
}

TEST(SymbolDefinitionTest, FindByNameIgnoresCaseAddIfMissingDoesNot) {
  SymbolDefinition::List list;
  EXPECT_EQ(SymbolDefinition::FindByName(list, "Coda"), nullptr);
  EXPECT_TRUE(SymbolDefinition::AddIfMissing(list, Definition("Coda", 12, u"C")));
  // A title already in the list is refused and the earlier entry stays as it was, hence the point
  // size 12 below.
  EXPECT_FALSE(SymbolDefinition::AddIfMissing(list, Definition("Coda", 20, u"D")));
  EXPECT_EQ(list.size(), 1u);
  ASSERT_NE(SymbolDefinition::FindByName(list, "cODA"), nullptr);
  EXPECT_EQ(SymbolDefinition::FindByName(list, "cODA")->GetPointSize(), 12);
  EXPECT_EQ(SymbolDefinition::FindByName(list, "Cod"), nullptr);
  EXPECT_TRUE(SymbolDefinition::AddIfMissing(list, Definition("coda", 20, u"D")));
  EXPECT_EQ(list.size(), 2u);
  // "Coda" and "coda" now both match, and the first in the list wins.
  EXPECT_EQ(SymbolDefinition::FindByName(list, "CODA"), list[0]);
}

}  // namespace
}  // namespace qv
