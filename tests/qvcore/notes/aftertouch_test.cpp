/*
 * Checks how after touch text is read into points, and how a single point answers questions about
 * its id, properties and order. The parser is driven by a table whose rows hold a text and either
 * the points or the error expected. Accepted rows compare tick and pressure pairs in text order;
 * refused rows compare the wording and the code of the error. The persistence test builds its
 * point directly, without the parser.
 */
#include "qvcore/notes/aftertouch.h"

#include <gtest/gtest.h>

#include "qvcore/notes/integertext.h"

namespace qv {
namespace {

// Both numbers are hexadecimal with or without 0x, so "10:40" is tick 16 and pressure 64. Pressure
// 140 is 320, whose low 8 bits are again 64. One bad token discards the good points before it.
TEST(AfterTouchTest, ParsesTheWholeTextOrNothing) {
  struct Row {
    const char* name;
    const char* text;
    std::vector<std::pair<Tick, std::int32_t>> points;
    const char* error;  // nullptr: accepted
  };
  const Row rows[] = {
      {"comma and space", "10:40, 20:7f", {{16, 64}, {32, 127}}, nullptr},
      {"tab, semicolon and minus", "1:2\t3:4;5:6-7:8", {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, nullptr},
      {"pressure keeps its low 8 bits", "10:140", {{16, 64}}, nullptr},
      {"a token without a colon adds nothing", "10", {}, nullptr},
      {"empty text", "", {}, nullptr},
      {"only separators", " ,; ", {}, nullptr},
      {"hex prefix", "0x10:0x20", {{16, 32}}, nullptr},
      {"bad tick", "zz:40", {}, "invalid stol argument"},
      {"missing tick", ":40", {}, "invalid stol argument"},
      {"bad pressure", "10:zz", {}, "invalid stoi argument"},
      {"bad token without a colon", "10:40 zz", {}, "invalid stoi argument"},
      {"bad token after good ones", "10:40;20:50;x:1", {}, "invalid stol argument"},
      {"tick beyond 32 bits", "100000000:1", {}, "stol argument out of range"},
      {"pressure beyond 32 bits", "1:100000000", {}, "stoi argument out of range"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto parsed = ParseAfterTouchText(row.text);
    if (row.error) {
      ASSERT_FALSE(parsed.has_value());
      EXPECT_EQ(parsed.error().description, row.error);
      // The expected code follows from the message: a text ending in "range" goes with the out of
      // range code, the others with the invalid number code.
      const bool range = std::string_view(row.error).ends_with("range");
      EXPECT_EQ(parsed.error().code, range ? kNumberOutOfRangeCode : kInvalidNumberCode);
      continue;
    }
    ASSERT_TRUE(parsed.has_value()) << parsed.error().description;
    std::vector<std::pair<Tick, std::int32_t>> points;
    for (const AfterTouch& point : *parsed)
      points.emplace_back(point.GetTick(), point.GetPressure());
    EXPECT_EQ(points, row.points);
  }
}

TEST(AfterTouchTest, PersistenceAnswers) {
  AfterTouch point(30, 64);
  EXPECT_EQ(point.GetProperties(), (std::map<std::string, std::string>{
                                       {"id", "0"}, {"m_tick", "30"}, {"m_pressure", "64"}}));
  EXPECT_TRUE(point.HasSameId(AfterTouch(31, 1)));
  EXPECT_EQ(point.GetObjectClass(), 257);
  EXPECT_EQ(point.GetObjectType(), 20);
  EXPECT_EQ(point.GetListType(), 0);
  // The order key is the low 32 bits of the id, so 4294967301 gives 5, while the id property keeps
  // the full number.
  point.SetId((std::uint64_t{1} << 32) + 5);
  EXPECT_EQ(point.GetOrderKey(), 5u);
  EXPECT_EQ(point.GetProperties().at("id"), "4294967301");
  EXPECT_TRUE(point.ChangedInOperation(0));
}

}  // namespace
}  // namespace qv
