#include "qvcore/foundation/tomltext.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace qv {
namespace {

std::string Written(const toml::table& table) {
  std::ostringstream out;
  TomlText::Write(out, table);
  return out.str();
}

// Whatever loads must save as text that loads back equal and saves the same again.
TEST(TomlTextTest, OddKeysAndStringsReadBackEqual) {
  const char* const files[] = {
      R"("a'b" = 1)",
      R"("a\nb" = 1)",
      R"("a\tb" = 1)",
      "\"a\tb\" = 1",
      R"("" = 1)",
      R"("a.b" = 1)",
      R"('#x' = 1)",
      R"("\u00fc\u00df" = 1)",
      R"("a\"b\\c" = 1)",
      R"(["a'b"."c d"]
"e'f" = { "g\nh" = 1 })",
      R"(S = "\nleading")",
      R"(S = "trailing\n")",
      R"(S = "\r\n")",
      R"(S = "a'b")",
      R"(S = '\\server\scores')",
      R"(S = "tab\there")",
      R"(S = "\u007f\u0001")",
      R"(S = """
""")",
      R"(S = "")",
      R"("\u0000" = "\u0000")",
      R"(S = """a"""")",
      R"(A = [[1, 2], [], ["x"]]
T = [{ a = 1 }, { "b'" = 2 }])",
      R"([[arr]]
x = 1
[[arr]]
y = 2)",
      R"([T]
I = { a = { b = { c = 1 } }, e = {} }
[T.Sub]
[Empty])",
      R"(F = 0.1
G = 1e300
H = -0.0
I = inf
D = 1979-05-27T07:32:00Z)",
  };
  for (const char* file : files) {
    SCOPED_TRACE(file);
    const auto first = TomlText::Parse(file);
    const auto text = Written(first);
    SCOPED_TRACE(text);
    toml::table second;
    ASSERT_NO_THROW(second = TomlText::Parse(text));
    EXPECT_EQ(second, first);
    EXPECT_EQ(Written(second), text);
  }
}

TEST(TomlTextTest, KeysAreQuotedOnlyWhenTheyMustBe) {
  const auto table = TomlText::Parse(R"(plain_key-1 = 1
"a'b" = 2
"a b" = 3
"a\nb" = 4)");
  EXPECT_EQ(Written(table), "\"a\\nb\" = 4\n'a b' = 3\n\"a'b\" = 2\nplain_key-1 = 1");
}

TEST(TomlTextTest, StrayBytesReadAsLatin1) {
  const std::pair<std::string, std::string> rows[] = {
      {"plain", "plain"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},                            // UTF-8 stays
      {"\xf0\x9f\x8e\xb5", "\xf0\x9f\x8e\xb5"},                  // four bytes
      {"caf\xe9", "caf\xc3\xa9"},                                // Latin-1 e acute
      {"\xe2\x82", "\xc3\xa2\xc2\x82"},                          // cut short
      {"\xc0\xaf", "\xc3\x80\xc2\xaf"},                          // overlong
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},              // surrogate
      {"\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},  // past U+10FFFF
  };
  for (const auto& [text, valid] : rows) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TomlText::ValidUtf8(text), valid);
  }
}

// The library would drop a key's cut-short sequence, so that two keys could both be written "".
TEST(TomlTextTest, KeysAndStringsThatAreNotUtf8AreWrittenAsLatin1) {
  toml::table table;
  table.insert("\xe9", "caf\xe9");
  table.insert("\xf4", "\xe2\x82");
  const auto text = Written(table);
  toml::table back;
  ASSERT_NO_THROW(back = TomlText::Parse(text)) << text;
  EXPECT_EQ(back["\xc3\xa9"].value_or(std::string()), "caf\xc3\xa9");
  EXPECT_EQ(back["\xc3\xb4"].value_or(std::string()), "\xc3\xa2\xc2\x82");
}

std::string Repeated(const std::string& piece, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// Deep text must be refused before the parser recurses into it.
TEST(TomlTextTest, NestingDeeperThanTheLimitIsAParseError) {
  constexpr auto kLimit = TomlText::kDeepestNesting;
  struct Row {
    const char* name;
    std::string (*text)(std::size_t depth);  // depth tables or arrays around a value
  };
  const Row rows[] = {
      {"header", [](std::size_t d) { return "[" + Repeated("a.", d - 1) + "a]\nv = 1\n"; }},
      {"dotted key", [](std::size_t d) { return Repeated("a.", d) + "v = 1\n"; }},
      {"inline tables",
       [](std::size_t d) {
         return "v = " + Repeated("{ a = ", d - 1) + "{}" + Repeated(" }", d - 1);
       }},
      {"arrays", [](std::size_t d) { return "v = " + Repeated("[", d) + Repeated("]", d); }},
      {"dotted keys in inline tables",
       [](std::size_t d) { return "v = { " + Repeated("a.", d - 1) + "b = 1 }\n"; }},
      {"header and dotted key",
       [](std::size_t d) { return "[a.b]\n" + Repeated("c.", d - 2) + "v = 1\n"; }},
      // The array of tables is a level of its own, as it is once written inline.
      {"array of tables header",
       [](std::size_t d) { return "[[" + Repeated("a.", d - 2) + "a]]\nv = 1\n"; }},
      // Quotes closing a multi-line string must not open a string that hides what follows.
      {"after strings ending in quotes",
       [](std::size_t d) {
         return R"(v = ["""y"""", '''x'''', )" + Repeated("[", d - 1) + Repeated("]", d) + "\n";
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TomlText::DeepestNesting(row.text(kLimit)), kLimit);
    EXPECT_NO_THROW((void)TomlText::Parse(row.text(kLimit)));
    EXPECT_THROW((void)TomlText::Parse(row.text(kLimit + 1)), toml::parse_error);
    EXPECT_THROW((void)TomlText::Parse(row.text(100000)), toml::parse_error);
  }
}

TEST(TomlTextTest, StringsAndCommentsDoNotCountAsNesting) {
  EXPECT_EQ(TomlText::DeepestNesting(R"(a = "[[[{{.."  # [[[ a.b.c
b = '''
[x.y.z]
'''
"c.d.e" = 1.5)"),
            0u);
}

}  // namespace
}  // namespace qv
