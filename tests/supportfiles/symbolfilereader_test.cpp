/*
 * Checks how a JSON symbol file becomes a list of definitions. Entry builds one JSON object and
 * Parse runs a whole document through the reader, so each table row shows only what differs. The
 * tables cover three outcomes: entries that are listed or skipped, numbers that are converted, and
 * faults that reject the whole file.
 */
#include "supportfiles/symbolfilereader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "qvcore/foundation/stringutils.h"

namespace qv::io {
namespace {

Expected<SymbolDefinition::List> Parse(const std::string& text) {
  std::istringstream input(text);
  return SymbolFileReader(input).ParseFile();
}

// Name and font come first and a comma follows them, so fields must hold at least one member and
// must not end with a comma.
std::string Entry(const std::string& name, const std::string& fields) {
  return R"({"name": ")" + name + R"(", "font": "Serif", )" + fields + "}";
}

// A complete set of the remaining fields; leaving one out makes the reader skip the entry.
constexpr const char* kPlainFields =
    R"("pointSize": 12, "string": "%", "xOffset": 1, "yOffset": -2)";

// Array elements keep their order, but the values of an object come in key order: z is written
// first, yet its Z is listed after A. A missing, null or single-value map gives an empty list, not
// an error.
TEST(SymbolFileReaderTest, ListsInFileOrder) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> titles;
  };
  const Row rows[] = {
      {"empty array", R"({"quavermintSymbolMap": []})", {}},
      {"no member", R"({"other": [1, 2]})", {}},
      {"null document", "null", {}},
      {"null member", R"({"quavermintSymbolMap": null})", {}},
      {"a single value is skipped", R"({"quavermintSymbolMap": 5})", {}},
      {"array order",
       std::string(R"({"quavermintSymbolMap": [)") + Entry("B", kPlainFields) + "," +
           Entry("A", kPlainFields) + "]}",
       {"B", "A"}},
      {"object values in key order",
       std::string(R"({"quavermintSymbolMap": {"z": )") + Entry("Z", kPlainFields) + R"(, "a": )" +
           Entry("A", kPlainFields) + "}}",
       {"A", "Z"}},
      {"entry missing a key is skipped",
       std::string(R"({"quavermintSymbolMap": [)") +
           Entry("gone", R"("pointSize": 12, "string": "%", "xOffset": 1)") + "," +
           Entry("kept", kPlainFields) + R"(, 7, "text"]})",
       {"kept"}},
      {"other members ignored",
       std::string(R"({"quavermintSymbolMap": [)") +
           Entry("A", std::string(kPlainFields) + R"(, "colour": "red")") + "]}",
       {"A"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto list = Parse(row.text);
    ASSERT_TRUE(list.has_value()) << list.error().description;
    std::vector<std::string> titles;
    for (const auto& definition : *list) titles.push_back(definition->GetListingTitle());
    EXPECT_EQ(titles, row.titles);
  }
}

// Point sizes drop their fraction, 12.9 to 12 and -3.7 to -3, while offsets and numeric symbols
// round halves away from zero: -1.5 to -2, 2.5 to 3, and 57424.5 to 57425, which is U+E051.
TEST(SymbolFileReaderTest, NumbersAreConverted) {
  struct Row {
    const char* name;
    std::string fields;
    std::int32_t pointSize;
    std::u16string symbol;
    geom::Point<int> offset;
  };
  // Oversized numbers keep their low bits. 4294967308 is 2^32 + 12 and leaves 12; -4294967297 is
  // -2^32 - 1 and leaves -1; 65601 is 65536 + 65, and as a 16-bit unit leaves 65, the letter A.
  const Row rows[] = {
      {"fractions",
       R"("pointSize": 12.9, "string": 57424.5, "xOffset": -1.5, "yOffset": 2.5)",
       12,
       u"\uE051",
       {-2, 3}},
      {"booleans as point size",
       R"("pointSize": true, "string": "\u00e9\u266f", "xOffset": 0, "yOffset": 0)",
       1,
       u"\u00E9\u266F",
       {0, 0}},
      {"false",
       R"("pointSize": false, "string": "a", "xOffset": 0, "yOffset": 0)",
       0,
       u"a",
       {0, 0}},
      {"low 32 bits",
       R"("pointSize": 4294967308, "string": 65601, "xOffset": -4294967297, "yOffset": 0)",
       12,
       u"A",
       {-1, 0}},
      {"negative fraction truncated",
       R"("pointSize": -3.7, "string": "a", "xOffset": 0, "yOffset": 0)",
       -3,
       u"a",
       {0, 0}},
      {"surrogate code unit replaced",
       R"("pointSize": 12, "string": 55296, "xOffset": 0, "yOffset": 0)",
       12,
       u"\uFFFD",
       {0, 0}},
      {"low surrogate replaced",
       R"("pointSize": 12, "string": 57343.2, "xOffset": 0, "yOffset": 0)",
       12,
       u"\uFFFD",
       {0, 0}},
      {"pair from escapes",
       R"("pointSize": 12, "string": "\ud834\udd1e", "xOffset": 0, "yOffset": 0)",
       12,
       u"\U0001D11E",
       {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto list =
        Parse(std::string(R"({"quavermintSymbolMap": [)") + Entry("S", row.fields) + "]}");
    ASSERT_TRUE(list.has_value()) << list.error().description;
    // One entry is expected even for odd numbers: they are converted, not skipped, and front()
    // below needs an element.
    ASSERT_EQ(list->size(), 1u);
    const SymbolDefinition& definition = *list->front();
    EXPECT_EQ(definition.GetFont(), "Serif");
    EXPECT_EQ(definition.GetPointSize(), row.pointSize);
    EXPECT_EQ(definition.GetSymbol(), row.symbol);
    EXPECT_EQ(definition.GetOffset(), row.offset);
    // A lone surrogate has no valid UTF-8 form. 55296 and 57343 are the first and last surrogate
    // values, and both must have become U+FFFD by now; a proper pair stays as it is.
    EXPECT_FALSE(StringUtils::WideToUtf8(definition.GetSymbol()).empty());
  }
}

// A missing key only drops its entry, but a value of the wrong type drops the file. The row with
// the name [1] lacks the other keys too and still fails, so the type is checked before the absence
// of later keys can excuse the entry.
TEST(SymbolFileReaderTest, FailuresDropTheWholeFile) {
  struct Row {
    const char* name;
    std::string text;
    ErrorKind kind;
  };
  // Placed ahead of the bad entry, so that a reader returning what it had gathered so far would
  // fail the test.
  const std::string good = Entry("good", kPlainFields) + ",";
  // A boolean is refused as an offset or symbol, though it passes as a point size. A number beyond
  // the range of a double, such as 1e999, has its own kind, OutOfRange.
  const Row rows[] = {
      {"offset true",
       R"({"quavermintSymbolMap": [)" + good +
           Entry("S", R"("pointSize": 1, "string": "a", "xOffset": true, "yOffset": 0)") + "]}",
       ErrorKind::Malformed},
      {"font a number", R"({"quavermintSymbolMap": [)" + good + R"({"name": "S", "font": 5}]})",
       ErrorKind::Malformed},
      {"name wrong before a missing key", R"({"quavermintSymbolMap": [{"name": [1]}]})",
       ErrorKind::Malformed},
      {"string a boolean",
       R"({"quavermintSymbolMap": [)" +
           Entry("S", R"("pointSize": 1, "string": false, "xOffset": 0, "yOffset": 0)") + "]}",
       ErrorKind::Malformed},
      {"point size a string",
       R"({"quavermintSymbolMap": [)" +
           Entry("S", R"("pointSize": "12", "string": "a", "xOffset": 0, "yOffset": 0)") + "]}",
       ErrorKind::Malformed},
      {"root an array", "[1]", ErrorKind::Malformed},
      {"root a string", R"("text")", ErrorKind::Malformed},
      {"syntax error", R"({"quavermintSymbolMap": [)", ErrorKind::Malformed},
      {"empty", "", ErrorKind::Malformed},
      {"comments refused", "// c\n{}", ErrorKind::Malformed},
      {"invalid UTF-8", "{\"quavermintSymbolMap\": [{\"name\": \"\xE9\"}]}", ErrorKind::Malformed},
      {"unpaired escape", R"({"quavermintSymbolMap": [{"name": "\ud800"}]})", ErrorKind::Malformed},
      {"number too large",
       R"({"quavermintSymbolMap": [)" +
           Entry("S", R"("pointSize": 1e999, "string": "a", "xOffset": 0, "yOffset": 0)") + "]}",
       ErrorKind::OutOfRange},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto list = Parse(row.text);
    ASSERT_FALSE(list.has_value());
    EXPECT_EQ(list.error().kind, row.kind);
    EXPECT_FALSE(list.error().description.empty());
  }
}

}  // namespace
}  // namespace qv::io
