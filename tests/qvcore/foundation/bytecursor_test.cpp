// Counted byte runs: a signed length byte, then that many bytes; a refused run moves nothing.

#include "qvcore/foundation/bytecursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv::io {
namespace {

TEST(ByteCursorTest, TakeCountedTakesTheLengthByteAndItsBytes) {
  const std::vector<std::uint8_t> bytes{2, 'a', 'b', 0, 7};
  ByteCursor cursor(bytes);
  const auto first = cursor.TakeCounted();
  ASSERT_TRUE(first);
  EXPECT_EQ(std::vector<std::uint8_t>(first->begin(), first->end()),
            (std::vector<std::uint8_t>{'a', 'b'}));
  const auto empty = cursor.TakeCounted();
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(cursor.Remaining(), 1U);
}

TEST(ByteCursorTest, TakeCountedRefusesAMissingNegativeOrTooLongRun) {
  for (const auto& bytes : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{0xFF, 'a'},
                            std::vector<std::uint8_t>{3, 'a', 'b'}}) {
    ByteCursor cursor(bytes);
    EXPECT_FALSE(cursor.TakeCounted());
    EXPECT_EQ(cursor.Position(), 0U);
  }
}

}  // namespace
}  // namespace qv::io
