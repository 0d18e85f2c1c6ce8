/*
 * Checks the stages that turn a guitar tab file into definitions. TabFileReader checks the header
 * and returns the lines below it, ParseTabLines removes comments, blanks and indentation, and
 * MakeGuitarTabDefinitions groups the lines into chords. Each stage is tested with its own input,
 * so a failure points at one of them; only the first needs files on disk.
 */
#include "supportfiles/tablines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "supportfiles/tabfilereader.h"

namespace qv::io {
namespace {

// '|' stands for the plain grid cell and '=' for the edge line's first byte.
std::string Bytes(std::string text) {
  // Both marks are replaced wherever they occur, so test titles cannot contain them. The casts are
  // needed because the byte values do not fit a signed char.
  for (char& c : text) {
    if (c == '|') c = static_cast<char>(GuitarTabDefinition::kPlainCell);
    if (c == '=') c = static_cast<char>(0xD5);
  }
  return text;
}

std::vector<std::string> Lines(std::initializer_list<const char*> lines) {
  std::vector<std::string> out;
  for (const char* line : lines) out.push_back(Bytes(line));
  return out;
}

class TabFileTest : public ::testing::Test {
 protected:
  // Uses one fixed name, so each call replaces the file before; the rows have to be written and
  // read in turn.
  std::filesystem::path Write(const std::string& bytes) {
    const auto path = folder_ / "tabs.lst";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("qv_tabfile_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

TEST_F(TabFileTest, Headers) {
  struct Row {
    const char* name;
    std::string text;
    std::optional<ErrorKind> error;  // none: accepted
    std::size_t lines;
  };
  // The header may differ in case but not in its end: a carriage return or blank after it is
  // refused. A file with no text at all is accepted with no lines. In the first row the blank line
  // between the two others is not counted, which leaves 2.
  const Row rows[] = {
      {"capitals", "\n  \nQUAVERMINT GUITAR TAB FILE\n[C]\n\n  C\n", std::nullopt, 2},
      {"carriage return", "Quavermint Guitar Tab File\r\n[C]\n", ErrorKind::Unsupported, 0},
      {"trailing blank", "Quavermint Guitar Tab File \n", ErrorKind::Unsupported, 0},
      {"comment before header", "; tabs\nQuavermint Guitar Tab File\n", ErrorKind::Unsupported, 0},
      {"blank lines only", "\n \r\n\t\n", std::nullopt, 0},
      {"empty", "", std::nullopt, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto lines = TabFileReader(Write(row.text)).ReadData();
    if (!row.error) {
      ASSERT_TRUE(lines.has_value()) << lines.error().description;
      EXPECT_EQ(lines->size(), row.lines);
    } else {
      ASSERT_FALSE(lines.has_value());
      EXPECT_EQ(lines.error().kind, *row.error);
    }
  }
  const auto missing = TabFileReader(folder_ / "none.lst").ReadData();
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
}

TEST(TabLinesTest, Cleaning) {
  struct Row {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> expected;
  };
  // The indentation of a grid line is cut from the whole block, the lines above it included. With
  // two columns, [Am] becomes m]; with four, [C] and x become empty but stay in the list. A block
  // without a grid line, like [D], uses the width found before.
  const Row rows[] = {
      {"comments and blanks go", Lines({"  ; indented comment", "[C] ; not a comment", "   ", "x"}),
       Lines({"[C] ; not a comment", "x"})},
      {"trailing blanks go, leading stay", Lines({" x \r"}), Lines({" x"})},
      {"indented block", Lines({"  [C]", "  C", "  =", "  ||||o|"}),
       Lines({"[C]", "C", "=", "||||o|"})},
      {"unindented name in indented block loses a letter", Lines({"[Am]", "  A", "  ||||||"}),
       Lines({"m]", "A", "||||||"})},
      {"indentation carries to the next block", Lines({"  [C]", "  ||||||", "  [D]", "  D"}),
       Lines({"[C]", "||||||", "[D]", "D"})},
      {"short line is cut to nothing, never thrown", Lines({"[C]", "x", "    ||||||"}),
       Lines({"", "", "||||||"})},
      {"tabs count as indentation", Lines({"\t[C]", "\t||||||"}), Lines({"[C]", "||||||"})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ParseTabLines(row.lines), row.expected);
  }
}

TEST(TabLinesTest, Definitions) {
  // Four blocks in a row, so that what one leaves behind for the next can be seen. The first has
  // all the parts: name, title, upper row, edge line and three grid rows.
  const auto definitions = MakeGuitarTabDefinitions(
      Lines({"[C]",  "C major", "x  o o", "=",      "||||o|",  "||o|||", "|o||||",
             "[G]",  "G major", "=",      "||||||", "||||||*", "[[Am]]", "A minor",
             "junk", "=",       "x|||||", "[C]",    "again",   "=",      "o|||||"}));
  ASSERT_EQ(definitions.size(), 4u);
  const GuitarTabDefinition& c = *definitions[0];
  EXPECT_EQ(c.GetName(), "C");
  EXPECT_EQ(c.GetTitle(), "C major");
  EXPECT_EQ(c.GetUpperRowChar(0), 'x');
  EXPECT_EQ(c.GetUpperRowChar(5), 'o');
  EXPECT_EQ(c.GetEdgeRowChar(0), 0xD5);
  // The edge line held a single byte; the columns after it read as spaces.
  EXPECT_EQ(c.GetEdgeRowChar(1), ' ');
  EXPECT_EQ(c.GetRowCount(), 3);
  // Only cells other than the plain one count as marks, and each of the three rows has one.
  EXPECT_EQ(c.GetMarks().size(), 3u);
  EXPECT_EQ(c.GetMarkChar(2, 1), 'o');

  const GuitarTabDefinition& g = *definitions[1];
  EXPECT_EQ(g.GetUpperRow(), c.GetUpperRow());  // none of its own: the one before
  EXPECT_EQ(g.GetRowCount(), 2);
  EXPECT_EQ(g.GetMarkChar(1, 6), '*');  // a seventh column is kept, though never drawn

  const GuitarTabDefinition& am = *definitions[2];
  EXPECT_EQ(am.GetName(), "Am");
  EXPECT_EQ(am.GetTitle(), "A minor");
  EXPECT_EQ(am.GetUpperRowChar(0), 'j');  // the line after the title, whatever it holds
  EXPECT_EQ(am.GetRowCount(), 0);         // a grid line starting with x is an upper row

  EXPECT_EQ(definitions[3]->GetName(), "C");  // same names are both kept
  EXPECT_EQ(definitions[3]->GetTitle(), "again");
}

// With no earlier definition to take an upper row from, six spaces are used. The plain grid line
// still counts as a row, although it holds no mark.
TEST(TabLinesTest, FirstDefinitionWithoutUpperRowHasSpaces) {
  const auto definitions = MakeGuitarTabDefinitions(Lines({"[E]", "E", "=", "||||||"}));
  ASSERT_EQ(definitions.size(), 1u);
  EXPECT_EQ(definitions[0]->GetUpperRow(),
            GuitarTabDefinition::Row({' ', ' ', ' ', ' ', ' ', ' '}));
  EXPECT_EQ(definitions[0]->GetRowCount(), 1);
  EXPECT_TRUE(definitions[0]->GetMarks().empty());
}

// Empty lines can reach this stage, because ParseTabLines may cut a short line to nothing. Lone
// brackets and names without text must not lead to an access outside a string.
TEST(TabLinesTest, OddLinesNeverThrow) {
  const auto definitions = MakeGuitarTabDefinitions(Lines({"", "", "=", "", "[", "]", "=", ""}));
  EXPECT_EQ(definitions.size(), 2u);
}

}  // namespace
}  // namespace qv::io
