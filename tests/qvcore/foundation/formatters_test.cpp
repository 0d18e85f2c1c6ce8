/*
 * Pins the exact text of bar, beat and tick values, positions, time signatures and geometry, along
 * with the addition of two bar, beat and tick values. The texts are reached both through the named
 * functions and through fmt formatters. Two flags in the value, relative and one-based, decide how
 * it is shown.
 */
#include "qvcore/foundation/formatters.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(BarBeatTickText, OneBasedAndRelativeForms) {
  struct Row {
    const char* name;
    BarBeatTick value;
    std::string_view expected;
  };
  // A base of exactly 1 adds one to bar and beat: {0, 2, 15} becomes 1:3:15. A base of 2 adds
  // nothing. The relative flag puts a plus before the bar whatever its sign, hence "+-1".
  const Row rows[] = {
      {"one-based position", {0, 2, 15, false, 1}, "1:3:15"},
      {"zero-based relative", {0, 2, 15, true, 0}, "+0:2:15"},
      {"one-based start", {0, 0, 0, false, 1}, "1:1:0"},
      {"zero relative", {0, 0, 0, true, 0}, "+0:0:0"},
      {"relative and one-based", {2, 1, 5, true, 1}, "+3:2:5"},
      {"other one-based values show as stored", {4, 1, 0, false, 2}, "4:1:0"},
      {"tick is never adjusted", {0, 0, 239, false, 1}, "1:1:239"},
      {"negative offset", {-1, 0, -30, true, 0}, "+-1:0:-30"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FormatBarBeatTick("{}", row.value), row.expected);
    EXPECT_EQ(fmt::format("{:>20}", row.value), row.expected) << "format specs are ignored";
  }
}

TEST(BarBeatTickText, FormatStringIsTheCallers) {
  EXPECT_EQ(FormatBarBeatTick("at {}", {1, 0, 0, false, 1}), "at 2:1:0");
  // The format string is parsed at run time, so an unclosed brace throws instead of failing to
  // compile.
  EXPECT_THROW((void)FormatBarBeatTick("{", {}), fmt::format_error);
}

TEST(BarBeatTick, AddsFieldByFieldIntoAPosition) {
  const BarBeatTick position{3, 1, 10, false, 1};
  const BarBeatTick delta{1, 2, 5, true, 0};
  EXPECT_EQ(position + delta, (BarBeatTick{4, 3, 15, false, 1}));
  // The sum takes its flags from the left operand, so swapping the operands gives a zero-based
  // relative value.
  EXPECT_EQ((delta + position).oneBased, 0);
  // Just the three numbers count; the flags may be set.
  EXPECT_TRUE((BarBeatTick{0, 0, 0, true, 1}).IsZero());
  EXPECT_FALSE((BarBeatTick{0, 0, 1}).IsZero());
  // Beyond 32 bits a sum stops at the limit and the text counts on instead of wrapping.
  const BarBeatTick last{INT32_MAX, 0, INT32_MAX, false, 1};
  EXPECT_EQ(last + delta, (BarBeatTick{INT32_MAX, 2, INT32_MAX, false, 1}));
  // The stored bar is already at the 32-bit limit, so the one added for display needs wider
  // arithmetic.
  EXPECT_EQ(fmt::format("{}", last), "2147483648:1:2147483647");
}

TEST(ValueTexts, PositionsTimeSignaturesAndGeometry) {
  EXPECT_EQ(FormatPositionValue(-1), "-1");
  EXPECT_EQ(FormatPositionValue(6), "6");
  EXPECT_EQ(TimeSigValueToString(3, 4, false), "3/4;0");
  EXPECT_EQ(TimeSigValueToString(12, 8, true), "12/8;1");
  EXPECT_EQ(fmt::format("{:08}", geom::Point<int>{-3, 4}), "(-3, 4)");
  EXPECT_EQ(fmt::format("{}", geom::Rect<int>{1, 2, -3, -4}), "(1, 2, -3, -4)");
}

}  // namespace
}  // namespace qv
