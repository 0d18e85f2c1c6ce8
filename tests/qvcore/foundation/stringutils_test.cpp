/*
 * Checks the text helpers with tables of inputs and expected results: shortening a text to a
 * maximum length, converting between UTF-8 and UTF-16, comparing without ASCII case, parsing
 * integers and escaping text for the log. The tests share no state, and a table row is traced by
 * its name or input, so a failure tells which row broke.
 */
#include "qvcore/foundation/stringutils.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

TEST(StringUtilsTest, Abbreviate) {
  struct Row {
    const char* name;
    std::string text;
    unsigned max;
    std::string expected;
  };
  // The maximum counts bytes and includes the three dots. The 30 letters and digits lose their
  // first 8, and "..." plus the last 22 make 25. In the last row 33 bytes would be cut at index
  // 11, the second byte of the accented letter, so the tail starts at 12 and the result is only 24
  // bytes.
  const Row rows[] = {
      {"short text unchanged", "abc", 25, "abc"},
      {"exactly the maximum", std::string(25, 'x'), 25, std::string(25, 'x')},
      {"no separator keeps the tail", "abcdefghijklmnopqrstuvwxyz0123", 25,
       "...ijklmnopqrstuvwxyz0123"},
      {"path keeps first folder and file", "/home/user/music/scores/old/song.qvw", 25,
       "/.../song.qvw"},
      {"windows path", "C:\\Users\\me\\Music\\Quavermint\\song.qvw", 25, "C:\\...\\song.qvw"},
      {"one separator uses the tail rule", "abcdefghijklmnop/qrstuvwxyz0123", 25,
       "...jklmnop/qrstuvwxyz0123"},
      // The cut would fall inside the two bytes of an accented letter: the tail starts after it.
      {"tail starts on a whole character", "xxxxxxxxxx\xC3\xA9" + std::string(21, 'a'), 25,
       "..." + std::string(21, 'a')},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StringUtils::Abbreviate(row.text, row.max), row.expected);
  }
}

TEST(StringUtilsTest, WideConversions) {
  EXPECT_EQ(StringUtils::Utf8ToWide(""), u"");
  EXPECT_EQ(StringUtils::Utf8ToWide("a\u00E9\uE051\U0001D11E"), u"a\u00E9\uE051\U0001D11E");
  // 0xE9 opens a three-byte UTF-8 sequence that ends here after two bytes, so the bytes are read
  // one by one instead.
  EXPECT_EQ(StringUtils::Utf8ToWide("\xE9\x80"), u"\u00E9\u20AC");  // not UTF-8: Windows-1252
  EXPECT_EQ(StringUtils::WideToUtf8(u"a\u00E9\uE051\U0001D11E"), "a\u00E9\uE051\U0001D11E");
  // Each surrogate without its partner becomes one U+FFFD, and the letters around it stay. A pair
  // in the wrong order is two lone halves, so it gives two.
  const std::u16string loneHigh{u'a', char16_t{0xD800}, u'b'};
  const std::u16string loneLow{char16_t{0xDC00}};
  const std::u16string reversed{char16_t{0xDC00}, char16_t{0xD800}};
  EXPECT_EQ(StringUtils::WideToUtf8(loneHigh), "a\uFFFDb");
  EXPECT_EQ(StringUtils::WideToUtf8(loneLow), "\uFFFD");
  EXPECT_EQ(StringUtils::WideToUtf8(reversed), "\uFFFD\uFFFD");
}

TEST(StringUtilsTest, EqualsIgnoringAsciiCaseFoldsOnlyAsciiLetters) {
  struct Row {
    std::string_view a;
    std::string_view b;
    bool equal;
  };
  // '@' (0x40) and '`' (0x60) differ by the same bit 0x20 as 'A' and 'a', and so do the last bytes
  // of the two accented letters, 0x89 and 0xA9. A fold that merely masks that bit would wrongly
  // call these rows equal.
  const Row rows[] = {{"Piano", "pIANO", true},
                      {"", "", true},
                      {"Piano", "Pian", false},
                      {"[a]", "[A]", true},
                      {"@", "`", false},
                      {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\xA9", false},
                      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.a);
    EXPECT_EQ(EqualsIgnoringAsciiCase(row.a, row.b), row.equal);
  }
}

TEST(StringUtilsTest, ParseInt) {
  struct Row {
    const char* text;
    int expected;
  };
  // Parsing stops at the first character that is no digit. A text without a number yields the
  // value -1, not an error, so a caller can't tell "abc" from "-1" by the result.
  const Row rows[] = {{"42abc", 42}, {"abc", -1}, {" -7", -7}, {"+5", 5},
                      {"", -1},      {"+-5", -1}, {"-", -1},   {"2147483647", 2147483647}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    auto value = ParseInt(row.text);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, row.expected);
  }
}

TEST(StringUtilsTest, ParseIntOutOfRangeIsAnErrorNotAnException) {
  // One past either end of a 32-bit int, and a number too long for 64 bits as well.
  for (const char* text : {"2147483648", "123456789012345678901234567890", "-2147483649"}) {
    SCOPED_TRACE(text);
    auto value = ParseInt(text);
    ASSERT_FALSE(value.has_value());
    EXPECT_EQ(value.error().kind, ErrorKind::OutOfRange);
  }
}

// A client's bytes in the log: a newline or NUL could forge a record, a megabyte could flood
// the file.
TEST(LoggedTextTest, ControlBytesAreEscapedAndLongTextsCut) {
  struct Row {
    const char* name;
    std::string text;
    std::string logged;
  };
  // A backslash is doubled so that a typed \n can't be mistaken for an escaped line end. The NUL
  // row passes its length, since the text would otherwise end at the NUL. A cut text keeps 120
  // bytes and states its full size.
  const Row rows[] = {
      {"plain", "refresh", "refresh"},
      {"line ends", "refresh\r\n", "refresh\\r\\n"},
      {"forged record", "x\n[2026-01-01] [error] forged", "x\\n[2026-01-01] [error] forged"},
      {"NUL and escape", std::string("a\0b\x1b", 4), "a\\x00b\\x1B"},
      {"backslash", "a\\n", "a\\\\n"},
      {"UTF-8 kept", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"long", std::string(10240, 'g'), std::string(120, 'g') + " ... (10240 bytes)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StringUtils::LoggedText(row.text), row.logged);
  }
}

}  // namespace
}  // namespace qv
