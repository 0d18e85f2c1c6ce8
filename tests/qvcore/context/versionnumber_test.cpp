/*
 * Checks how a dotted version text becomes four integers, how those are written back as text, and
 * when a stored version counts as new against the program's. Parsing gives either a version or an
 * error with its kind, so the tests assert which one came before they look inside.
 */
#include "qvcore/context/versionnumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qv {
namespace {

TEST(VersionNumberTest, TextsParseToFourIntegersOrSayWhyNot) {
  struct Case {
    const char* text;
    VersionNumber expected;
    std::optional<ErrorKind> error;  // none when the text parses
  } const cases[] = {
      {"4.0.192.0", {{4, 0, 192, 0}}, std::nullopt},
      {"1.2.3.4.5", {{1, 2, 3, 4}}, std::nullopt},
      {"1.2.3.4.x", {{1, 2, 3, 4}}, std::nullopt},
      {"-1.0.0.0", {{-1, 0, 0, 0}}, std::nullopt},
      {"-2147483648.2147483647.0.0", {{-2147483647 - 1, 2147483647, 0, 0}}, std::nullopt},
      {"1.2.3", {}, ErrorKind::Malformed},
      {"1.2.3.", {}, ErrorKind::Malformed},
      {"", {}, ErrorKind::Malformed},
      {"1.x.3.4", {}, ErrorKind::Malformed},
      {"1. 2.3.4", {}, ErrorKind::Malformed},
      {"+1.2.3.4", {}, ErrorKind::Malformed},
      {"1.-.3.4", {}, ErrorKind::Malformed},
      {"2147483648.0.0.0", {}, ErrorKind::OutOfRange},
      {"99999999999999999999.0.0.0", {}, ErrorKind::OutOfRange},
      {"1.2.3.4 ", {}, ErrorKind::Malformed},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    const auto version = ParseVersionNumber(row.text);
    if (!row.error) {
      ASSERT_TRUE(version);
      EXPECT_EQ(*version, row.expected);
    } else {
      ASSERT_FALSE(version);
      EXPECT_EQ(version.error().kind, *row.error);
    }
  }
}

TEST(VersionNumberTest, WritesBackTheTextItWasReadFrom) {
  for (const char* text : {"4.0.192.0", "-1.0.0.0", "0.0.0.0", "2147483647.-2147483648.7.1"}) {
    SCOPED_TRACE(text);
    const auto version = ParseVersionNumber(text);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->ToString(), text);
  }
}

// An older and a later stored version both count as new: it is the difference that matters, not
// the order.
TEST(VersionNumberTest, AnUnreadableStoredVersionCountsAsANewOne) {
  EXPECT_FALSE(IsNewVersion("4.0.192.0", kProgramVersion));
  EXPECT_TRUE(IsNewVersion("1.0.0.0", kProgramVersion));
  EXPECT_TRUE(IsNewVersion("5.0.0.0", kProgramVersion));
  EXPECT_TRUE(IsNewVersion("4.0.192", kProgramVersion));
  EXPECT_TRUE(IsNewVersion("four", kProgramVersion));
}

}  // namespace
}  // namespace qv
