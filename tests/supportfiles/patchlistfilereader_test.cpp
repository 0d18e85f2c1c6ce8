/*
 * Checks the reader for numbered name lists, the merging of two such lists, and the trimming
 * helpers. Read feeds a text through a string stream and asks for four names by default, so the
 * tables can show short, exact and overlong files in a few lines. Failures are compared by error
 * kind, not by message text.
 */
#include "supportfiles/patchlistfilereader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "qvcore/foundation/trim.h"

namespace qv::io {
namespace {

using Indices = PatchListFileReader::ShouldAddIndices;

Expected<std::vector<std::string>> Read(const std::string& text, Indices indices, int count = 4) {
  std::istringstream input(text);
  return PatchListFileReader(input, count, "Quavermint Patch File").GetData(indices);
}

TEST(PatchListFileReaderTest, Entries) {
  struct Row {
    const char* name;
    std::string text;
    Indices indices;
    std::vector<std::string> expected;
  };
  const Row rows[] = {
      {"numbered blanks",
       "Quavermint Patch File\n\nPiano\n\nOrgan\n",
       Indices::Yes,
       {"Piano", "1", "Organ", "3"}},
      {"user copy keeps blanks",
       "Quavermint Patch File\n\nPiano\n\nOrgan\n",
       Indices::No,
       {"Piano", "", "Organ", ""}},
      {"header in other case, blanks and CR around",
       "\n  \r\n  qUAVERMINT patch FILE \r\n\r\nA\r\n",
       Indices::Yes,
       {"A", "1", "2", "3"}},
      {"comments take no place",
       "Quavermint Patch File\n\nA\n   # a comment\nB\n",
       Indices::Yes,
       {"A", "B", "2", "3"}},
      {"blank line between entries does",
       "Quavermint Patch File\n\nA\n\nB\n",
       Indices::Yes,
       {"A", "1", "B", "3"}},
      {"header only: empty names", "Quavermint Patch File\n", Indices::Yes, {"", "", "", ""}},
      {"header and blank: numbers",
       "Quavermint Patch File\n\n",
       Indices::Yes,
       {"0", "1", "2", "3"}},
      {"extra lines ignored",
       "Quavermint Patch File\n\nA\nB\nC\nD\nE\nF\n",
       Indices::Yes,
       {"A", "B", "C", "D"}},
      {"names trimmed, inner blanks kept",
       "Quavermint Patch File\n\n\t Grand  Piano \n",
       Indices::No,
       {"Grand  Piano", "", "", ""}},
      {"Windows-1252 names read as UTF-8",
       "Quavermint Patch File\n\nCaf\xE9\n",
       Indices::No,
       {"Caf\u00E9", "", "", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto names = Read(row.text, row.indices);
    // Stops here on an error, since the next line dereferences the result.
    ASSERT_TRUE(names.has_value()) << names.error().description;
    EXPECT_EQ(*names, row.expected);
  }
}

// A file that ends before any header line is Truncated; a first real line other than the header is
// Unsupported; a name directly below the header is Malformed.
TEST(PatchListFileReaderTest, Failures) {
  struct Row {
    const char* name;
    std::string text;
    ErrorKind kind;
  };
  const Row rows[] = {
      {"empty file", "", ErrorKind::Truncated},
      {"comments and blanks only", "\n# c\n  \n", ErrorKind::Truncated},
      {"wrong header", "Quavermint Drum File\n\nA\n", ErrorKind::Unsupported},
      {"comment before header is no header", "Patches\nQuavermint Patch File\n",
       ErrorKind::Unsupported},
      {"no blank after header", "Quavermint Patch File\nPiano\n", ErrorKind::Malformed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto names = Read(row.text, Indices::Yes);
    ASSERT_FALSE(names.has_value());
    EXPECT_EQ(names.error().kind, row.kind);
  }
}

// The user list must be read with Indices::No: a filled-in number would count as a name and hide
// the program's. Here user place 0 is empty and keeps Piano, while 1 and 2 replace Organ and the
// number 2.
TEST(PatchListFileReaderTest, MergeTakesNonEmptyUserNames) {
  const auto program = Read("Quavermint Patch File\n\nPiano\nOrgan\n\nBass\n", Indices::Yes);
  const auto user = Read("Quavermint Patch File\n\n\nMy Organ\nMy Two\n", Indices::No);
  ASSERT_TRUE(program && user);
  EXPECT_EQ(MergePatchLists(*program, *user),
            (std::vector<std::string>{"Piano", "My Organ", "My Two", "Bass"}));
  // The result has the length of the first list, whether the second is shorter or longer.
  EXPECT_EQ(MergePatchLists({"a", "b"}, {"x"}), (std::vector<std::string>{"x", "b"}));
  EXPECT_EQ(MergePatchLists({"a"}, {"x", "y"}), (std::vector<std::string>{"x"}));
}

TEST(TrimTest, Trim) {
  EXPECT_EQ(Trim(" \t\r\n\f\v "), "");
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("[[C]]", "[]"), "C");
  EXPECT_EQ(TrimEnd("  a b \r"), "  a b");
  EXPECT_EQ(TrimEnd(" \t"), "");
}

}  // namespace
}  // namespace qv::io
