/*
 * Follows a guitar tab definition from construction through its mark rows to its byte record and
 * back. A definition has two fixed rows of six characters and a list of marks, built up by adding
 * rows of cells. Marks and counts must fit the narrow fields of the record, so several tests sit
 * right at those limits. The last test covers the list of definitions, which is keyed by name.
 */
#include "qvcore/foundation/guitartabdefinition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

const std::string kPlain(1, static_cast<char>(GuitarTabDefinition::kPlainCell));

// Lets a test draw a row legibly: each '|' becomes the plain cell code, and other characters stay
// as marks.
std::string Grid(std::string cells) {
  for (char& c : cells) {
    if (c == '|') c = static_cast<char>(GuitarTabDefinition::kPlainCell);
  }
  return cells;
}

TEST(GuitarTabDefinitionTest, RowsAreSixCharactersFilledWithSpaces) {
  // The edge text is longer than six characters, so it is cut: index 5 holds the sixth byte, 0xD1,
  // and the 0xB8 after it is dropped. The upper row "x" is filled up with spaces instead.
  const GuitarTabDefinition definition("C", "C major", "x", "\xD5\xD1\xD1\xD1\xD1\xD1\xB8 extra");
  EXPECT_EQ(definition.GetUpperRowChar(0), 'x');
  EXPECT_EQ(definition.GetUpperRowChar(5), ' ');
  EXPECT_EQ(definition.GetEdgeRowChar(0), 0xD5);
  EXPECT_EQ(definition.GetEdgeRowChar(5), 0xD1);
  // Frets are read from the upper row and fingers from the edge row, so these match the two checks
  // at index 0 above.
  EXPECT_EQ(definition.GetFret(0), 'x');
  EXPECT_EQ(definition.GetFinger(0), 0xD5);
  EXPECT_EQ(definition.GetRowCount(), 0);
  EXPECT_EQ(definition.GetMarkChar(0, 0), GuitarTabDefinition::kPlainCell);
  EXPECT_EQ(definition.ToString(), "listingTitle C displayTitle C major numStrings 6 numLines 0");
}

TEST(GuitarTabDefinitionTest, MarkRows) {
  GuitarTabDefinition definition("C", "C", "", "");
  definition.AddMarkRow(Grid("||||o|"));
  definition.AddMarkRow(Grid("||||||"));
  definition.AddMarkRow(Grid("|o||||*"));
  EXPECT_EQ(definition.GetRowCount(), 3);
  // A mark's position packs the zero-based row into the high four bits and the cell into the low
  // four: row 2, cell 6 gives 0x26. Plain cells are not stored, yet a row without marks still
  // counts as a row.
  const std::vector<GuitarTabDefinition::Mark> expected{{0x04, 'o'}, {0x21, 'o'}, {0x26, '*'}};
  EXPECT_EQ(definition.GetMarks(), expected);
  EXPECT_EQ(definition.GetMarkChar(0, 4), 'o');
  EXPECT_EQ(definition.GetMarkChar(2, 6), '*');
  EXPECT_EQ(definition.GetMarkChar(1, 4), GuitarTabDefinition::kPlainCell);
}

TEST(GuitarTabDefinitionTest, PositionsBeyondSixteenGetNoMarks) {
  GuitarTabDefinition definition("C", "C", "", "");
  // Puts 'a' in cell 15, the last that fits four bits, and 'b' in cell 16, which does not.
  std::string firstRow(15, static_cast<char>(GuitarTabDefinition::kPlainCell));
  firstRow.append("ab");
  definition.AddMarkRow(firstRow);
  for (int row = 1; row < 17; ++row) definition.AddMarkRow("o");
  EXPECT_EQ(definition.GetRowCount(), 17);
  // One mark from the first row plus one from each of rows 1 to 15. Row 16 is counted as a row but
  // its mark is left out.
  EXPECT_EQ(definition.GetMarks().size(), 16u);
  EXPECT_EQ(definition.GetMarkChar(0, 15), 'a');
  // Row 16, cell 0 would be position 0x100, which cut to one byte is 0x00. This cell stays plain
  // because such marks are dropped, not wrapped.
  EXPECT_EQ(definition.GetMarkChar(0, 0), GuitarTabDefinition::kPlainCell);
}

TEST(GuitarTabDefinitionTest, RecordSizesAndRoundTrip) {
  GuitarTabDefinition definition("C", "T", "x.....", "\xD5\xD1\xD1\xD1\xD1\xB8");
  auto record = definition.WriteRecord();
  ASSERT_TRUE(record.has_value());
  // Each text has a length byte before it: 2 bytes for the name, 2 for the title and 7 for each
  // row of six, then one byte each for the mark count and the row count.
  EXPECT_EQ(record->size(), 20u);
  definition.AddMarkRow(Grid("|o||||"));
  record = definition.WriteRecord();
  ASSERT_TRUE(record.has_value());
  const std::vector<std::uint8_t> expected{1,    'C',  1,   'T',  6,    'x',  '.',  '.',
                                           '.',  '.',  '.', 6,    0xD5, 0xD1, 0xD1, 0xD1,
                                           0xD1, 0xB8, 1,   0x01, 'o',  1};
  EXPECT_EQ(*record, expected);
  const auto read = GuitarTabDefinition::ReadRecord(*record);
  ASSERT_TRUE(read.has_value()) << read.error().description;
  EXPECT_EQ(*read, definition);
}

TEST(GuitarTabDefinitionTest, OversizedDefinitionsAreRefused) {
  // Lengths are stored in one signed byte, so 127 is the longest name that can be written. The row
  // count has the same limit, which 128 rows exceed.
  const GuitarTabDefinition longName(std::string(128, 'n'), "T", "", "");
  ASSERT_FALSE(longName.WriteRecord().has_value());
  EXPECT_EQ(longName.WriteRecord().error().code, 14);
  GuitarTabDefinition manyRows("R", "T", "", "");
  for (int row = 0; row < 128; ++row) manyRows.AddMarkRow(kPlain);
  EXPECT_FALSE(manyRows.WriteRecord().has_value());
  EXPECT_TRUE(GuitarTabDefinition(std::string(127, 'n'), "T", "", "").WriteRecord().has_value());
}

TEST(GuitarTabDefinitionTest, ReadingOddRecords) {
  struct Row {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool ok;
  };
  // A negative length for a text is an error, while negative mark and row counts are read as zero.
  // Rows shorter than six characters are accepted and filled with spaces. The checks after the
  // loop pick entries 6 and 7 by index, so new rows belong at the end.
  const std::vector<Row> rows{
      {"empty", {}, false},
      {"name past the end", {5, 'a'}, false},
      {"negative name length", {0xFF, 'a'}, false},
      {"rows cut short", {1, 'C', 0, 6, 'x'}, false},
      {"marks past the end", {1, 'C', 0, 0, 0, 3, 0x01, 'o', 1}, false},
      {"no row count", {1, 'C', 0, 0, 0, 0}, false},
      {"short rows", {1, 'C', 0, 2, 'x', 'o', 0, 0, 1}, true},
      {"negative counts mean none", {1, 'C', 0, 0, 0, 0x80, 0xFF}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto read = GuitarTabDefinition::ReadRecord(row.bytes);
    EXPECT_EQ(read.has_value(), row.ok);
    if (!read) {
      EXPECT_EQ(read.error().code, 14);
    }
  }
  const auto shortRows = GuitarTabDefinition::ReadRecord(rows[6].bytes);
  ASSERT_TRUE(shortRows.has_value());
  EXPECT_EQ(shortRows->GetUpperRowChar(1), 'o');
  EXPECT_EQ(shortRows->GetUpperRowChar(2), ' ');
  EXPECT_EQ(shortRows->GetRowCount(), 1);
  const auto negative = GuitarTabDefinition::ReadRecord(rows[7].bytes);
  ASSERT_TRUE(negative.has_value());
  EXPECT_TRUE(negative->GetMarks().empty());
  EXPECT_EQ(negative->GetRowCount(), 0);
}

TEST(GuitarTabDefinitionTest, LookUpsCompareNamesExactly) {
  GuitarTabDefinition::List list;
  EXPECT_EQ(FindGuitarTabDefinition(list, "C"), nullptr);
  EXPECT_TRUE(AddGuitarTabDefinition(list, GuitarTabDefinition("C", "first", "", "")));
  // A name already in the list is refused and the first entry stays as it was. Names that differ
  // in case are separate entries.
  EXPECT_FALSE(AddGuitarTabDefinition(list, GuitarTabDefinition("C", "second", "", "")));
  EXPECT_TRUE(AddGuitarTabDefinition(list, GuitarTabDefinition("c", "lower", "", "")));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(FindGuitarTabDefinition(list, "C")->GetTitle(), "first");
  EXPECT_EQ(FindGuitarTabDefinition(list, "c")->GetTitle(), "lower");
  EXPECT_EQ(FindGuitarTabDefinition(list, "Am"), nullptr);
}

}  // namespace
}  // namespace qv
