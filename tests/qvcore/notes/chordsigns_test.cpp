// The sign columns of a chord: from the top note down, each sign in the first column where it
// touches no sign placed before it, the columns right to left from the heads.

#include "qvcore/notes/chordsigns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::test {
namespace {

// Column n has its right edge at kFirstRight less n times kSignGap, so single-width columns 0, 1
// and 2 start at -30, -50 and -70.
constexpr int kSignGap = 20;
constexpr int kFirstRight = -30;

// Treble steps: middle C is 35.
constexpr int kC4 = 35;
constexpr int kE4 = 37;
constexpr int kF4 = 38;
constexpr int kG4 = 39;
constexpr int kA4 = 40;
constexpr int kB4 = 41;
constexpr int kC5 = 42;
constexpr int kF5 = 45;
constexpr int kG5 = 46;
constexpr int kA5 = 47;
constexpr int kB5 = 48;

// The columns run parallel to the signs as given, not in the order in which they are placed.
struct ColumnRow {
  std::string name;
  std::vector<ChordSigns::Sign> signs;
  std::vector<int> columns;
};

// In the five sharps, C5 takes column 0, and A4, G4 and F4 touch the signs above them and take 1,
// 2 and 3. C4 lies seven steps below C5, clear of it, and returns to column 0. Sharps need six
// steps between them to share a column, naturals more.
TEST(ChordSignsTest, EachSignTakesTheFirstColumnWhereItTouchesNoSignAboveIt) {
  using namespace accidental;
  const std::vector<ColumnRow> rows{
      {"a lone sharp", {{kC5, kSharp}}, {0}},
      {"sharps a second apart", {{kC5, kSharp}, {kB4, kSharp}}, {0, 1}},
      {"the same second given bottom up", {{kB4, kSharp}, {kC5, kSharp}}, {1, 0}},
      {"sharps a sixth apart", {{kA5, kSharp}, {kC5, kSharp}}, {0, 1}},
      {"sharps a seventh apart share a column", {{kB5, kSharp}, {kC5, kSharp}}, {0, 0}},
      {"naturals a seventh apart", {{kB5, kNatural}, {kC5, kNatural}}, {0, 1}},
      {"a flat a sixth above a sharp shares its column", {{kG5, kFlat}, {kB4, kSharp}}, {0, 0}},
      {"a sharp a sixth above a flat", {{kG5, kSharp}, {kB4, kFlat}}, {0, 1}},
      {"double sharps a fourth apart", {{kA4, kDoubleSharp}, {kE4, kDoubleSharp}}, {0, 0}},
      {"five sharps of one chord",
       {{kC4, kSharp}, {kF4, kSharp}, {kG4, kSharp}, {kA4, kSharp}, {kC5, kSharp}},
       {0, 3, 2, 1, 0}},
      {"one step twice (two voices)", {{kF5, kSharp}, {kF5, kSharp}}, {0, 1}},
  };
  for (const ColumnRow& row : rows) {
    SCOPED_TRACE(row.name);
    const ChordSigns signs(row.signs, kSignGap, kFirstRight);
    std::vector<int> columns;
    for (std::size_t i = 0; i < row.signs.size(); ++i) columns.push_back(signs.ColumnOf(i));
    EXPECT_EQ(columns, row.columns);
    for (std::size_t i = 0; i < row.signs.size(); ++i) {
      // The column's right edge is an upper bound: a sign may sit further left within its column,
      // but not nearer the heads.
      EXPECT_LE(signs.RightPartX(i), kFirstRight - columns[i] * kSignGap);
    }
  }
}

// The sign marked true makes column 0 two gaps wide, so the sharp starts at -70 instead of -50.
// The natural touches both signs above it, takes column 2 and starts at -90.
TEST(ChordSignsTest, AColumnHoldingTwoSignsIsTwoSignsWide) {
  using namespace accidental;
  const ChordSigns signs({{kC5, kDoubleFlat, true}, {kB4, kSharp}, {kA4, kNatural}}, kSignGap,
                         kFirstRight);
  EXPECT_EQ(signs.RightPartX(0), kFirstRight);
  EXPECT_EQ(signs.RightPartX(1), kFirstRight - 2 * kSignGap);
  EXPECT_EQ(signs.ColumnOf(2), 2);
  EXPECT_EQ(signs.RightPartX(2), kFirstRight - 3 * kSignGap);
}

}  // namespace
}  // namespace qv::test
