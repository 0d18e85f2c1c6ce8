/*
 * Runs a table of texts and bases through StoiText and StolText and checks that both read the same
 * leading number or both fail. A row holds the expected value or an error, plus the description
 * stol must give. The loop derives the code and description expected of a failing stoi from that
 * stol text.
 */
#include "qvcore/notes/integertext.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(IntegerTextTest, StandardReadersAcceptPrefixesAndReportStandardTexts) {
  struct Row {
    const char* name;
    const char* text;
    int base;
    Expected<std::int32_t> stoi;
    std::string stolError;  // empty when stol reads the same value
  };
  // Marks a row as failing. The loop asks just whether row.stoi holds a value, so the text built
  // here is not compared.
  const auto invalid = [](const char* what) {
    return std::unexpected(Error::Plain(fmt::format("invalid {} argument", what)));
  };
  const Row rows[] = {
      {"plain", "42", 10, 42, ""},
      {"white space, sign and trailing text", "  -17abc", 10, -17, ""},
      {"plus sign", "+7", 10, 7, ""},
      {"letters", "abc", 10, invalid("stoi"), "invalid stol argument"},
      {"empty", "", 10, invalid("stoi"), "invalid stol argument"},
      {"sign only", "-", 10, invalid("stoi"), "invalid stol argument"},
      {"beyond 32 bits", "2147483648", 10, std::unexpected(Error::Plain("")),
       "stol argument out of range"},
      {"lowest 32-bit value", "-2147483648", 10, INT32_MIN, ""},
      {"hex", "7f", 16, 127, ""},
      {"hex with prefix", "0x10", 16, 16, ""},
      {"hex capitals", "FF", 16, 255, ""},
      {"hex letter beyond f", "g1", 16, invalid("stoi"), "invalid stol argument"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto stoi = StoiText(row.text, row.base);
    const auto stol = StolText(row.text, row.base);
    if (row.stoi.has_value()) {
      ASSERT_TRUE(stoi.has_value()) << stoi.error().description;
      EXPECT_EQ(*stoi, *row.stoi);
      ASSERT_TRUE(stol.has_value());
      EXPECT_EQ(*stol, *row.stoi);
      continue;
    }
    ASSERT_FALSE(stoi.has_value());
    ASSERT_FALSE(stol.has_value());
    EXPECT_EQ(stol.error().description, row.stolError);
    // 2147483648 is one past the 32-bit maximum and must fail in both readers; its stol text
    // contains "range", which selects the range code and wording here.
    const bool outOfRange = row.stolError.find("range") != std::string::npos;
    EXPECT_EQ(stoi.error().code, outOfRange ? kNumberOutOfRangeCode : kInvalidNumberCode);
    EXPECT_EQ(stoi.error().description,
              outOfRange ? "stoi argument out of range" : "invalid stoi argument");
  }
}

}  // namespace
}  // namespace qv
