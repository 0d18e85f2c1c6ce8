/*
 * Checks that note letters repeat every seven indexes in both directions, and that the reverse
 * lookup gives -1 for text that is not exactly a letter.
 */
#include "qvcore/foundation/constants.h"

#include <gtest/gtest.h>

namespace qv::constants {
namespace {

TEST(Constants, NoteLettersByIndexAndName) {
  struct Row {
    int index;
    std::string_view letter;
  };
  // In C++ -8 % 7 is -1, which still has to wrap to 6, B.
  const Row rows[] = {{0, "C"}, {6, "B"}, {7, "C"}, {9, "E"}, {-1, "B"}, {-7, "C"}, {-8, "B"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    EXPECT_EQ(NoteLetter(row.index), row.letter);
  }
  EXPECT_EQ(NoteLetterIndex("C"), 0);
  EXPECT_EQ(NoteLetterIndex("B"), 6);
  EXPECT_EQ(NoteLetterIndex("H"), -1);
  EXPECT_EQ(NoteLetterIndex("c"), -1);
  EXPECT_EQ(NoteLetterIndex(""), -1);
}

}  // namespace
}  // namespace qv::constants
