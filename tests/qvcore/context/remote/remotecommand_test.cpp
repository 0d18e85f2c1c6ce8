/*
 * Feeds texts to ParseRemoteCommand and compares the resulting RemoteCommand with the expected
 * one, while an error callback records what was reported. The main table covers the plain words,
 * the tick prefix with its argument and the JSON form. The tick argument stays text in the command
 * and becomes a number only in RemoteTickArgument, which has a table of its own. The last test
 * fixes the numbers that codes and kinds are translated into.
 */
#include "qvcore/context/remotecommand.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qv {
namespace {

using K = RemoteMessageKind;
using C = RemoteCommandCode;

const RemoteCommand kInvalid{};
const RemoteCommand kRefresh{K::WindowCommand, true, C::Refresh, true, ""};
const RemoteCommand kFlip{K::WindowCommand, true, C::FlipTickDisplay, true, ""};
// The JSON form is accepted as a window command but names no code, which sets it apart from
// kRefresh.
const RemoteCommand kJsonCommand{K::WindowCommand, true, C::None, false, ""};

RemoteCommand CommandOnTick(const std::string& argument) {
  return {K::PlayTick, true, C::None, false, argument};
}

struct Row {
  const char* name;
  std::string text;
  RemoteCommand expected;
  // Kept apart from expected because kInvalid alone does not mean an error: well-formed JSON
  // without the known command gives kInvalid and reports nothing.
  bool parseError;
};

TEST(ParseRemoteCommandTest, FollowsTheLanguageTable) {
  const std::vector<Row> rows = {
      {"refresh", "refresh", kRefresh, false},
      {"refresh with line feed", "refresh\n", kRefresh, false},
      {"refresh with CR LF", "refresh\r\n", kRefresh, false},
      {"refresh among blanks", " \t\f\vrefresh \r\n", kRefresh, false},
      {"flip", "fliptickdisplay", kFlip, false},
      {"flip with line end", "fliptickdisplay\r\n", kFlip, false},
      {"tick", "setplaytick:960", CommandOnTick("960"), false},
      {"negative tick", "setplaytick:-5\r\n", CommandOnTick("-5"), false},
      {"tick then letters", "setplaytick:480abc", CommandOnTick("480abc"), false},
      {"inner blanks kept", "setplaytick: 4 8 ", CommandOnTick(" 4 8"), false},
      {"letters only", "setplaytick:abc", CommandOnTick("abc"), false},
      {"prefix alone", "setplaytick:", kInvalid, true},
      {"prefix alone with line end", "setplaytick:\r\n", kInvalid, true},
      {"capital R", "Refresh", kInvalid, true},
      {"capital prefix", "SETPLAYTICK:5", kInvalid, true},
      {"two commands in one read", "refreshfliptickdisplay", kInvalid, true},
      {"two lines in one read", "refresh\nrefresh", kInvalid, true},
      {"empty", "", kInvalid, true},
      {"blanks only", " \r\n", kInvalid, true},
      {"json command", R"({"command":"WM_COMMAND"})", kJsonCommand, false},
      {"json command with more members", R"({"id": 5, "command": "WM_COMMAND"})", kJsonCommand,
       false},
      {"json other command", R"({"command":"refresh"})", kInvalid, false},
      {"json number command", R"({"command": 273})", kInvalid, false},
      {"json without command", R"({"x": 1})", kInvalid, false},
      {"json array", R"(["WM_COMMAND"])", kInvalid, false},
      {"json number", "42", kInvalid, false},
      {"json comment refused", "/* c */ {\"command\":\"WM_COMMAND\"}", kInvalid, true},
      {"zero byte", std::string("refresh\0", 8), kInvalid, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A list rather than a flag, so a text reported twice fails as well as one not reported.
    std::vector<ErrorKind> errors;
    const RemoteCommand command = ParseRemoteCommand(
        row.text, [&errors](const Error& error) { errors.push_back(error.kind); });
    EXPECT_EQ(command, row.expected);
    EXPECT_EQ(errors,
              row.parseError ? std::vector{ErrorKind::Malformed} : std::vector<ErrorKind>{});
  }
}

// The callback's exception must not leave the parser: the caller still gets the invalid command as
// a normal result.
TEST(ParseRemoteCommandTest, AThrowingErrorCallbackStaysInside) {
  const RemoteCommand command =
      ParseRemoteCommand("nonsense", [](const Error&) { throw std::runtime_error("boom"); });
  EXPECT_EQ(command, kInvalid);
}

// Leading blanks and one sign are accepted and reading stops at the first character that is no
// digit, so " +7 bars" gives 7. 2147483648 is one above the largest 32-bit value and is told apart
// from text without a number.
TEST(ParseRemoteCommandTest, ATickArgumentIsANumberInRangeOrSaysWhichItIsNot) {
  const struct {
    const char* argument;
    std::int32_t tick;
    std::optional<ErrorKind> error;
  } rows[] = {
      {"960", 960, std::nullopt},
      {" +7 bars", 7, std::nullopt},
      {"-2147483648", -2147483647 - 1, std::nullopt},
      {"", 0, ErrorKind::Malformed},
      {"abc", 0, ErrorKind::Malformed},
      {"+-3", 0, ErrorKind::Malformed},
      {"2147483648", 0, ErrorKind::OutOfRange},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.argument);
    const auto tick = RemoteTickArgument(row.argument);
    if (row.error) {
      ASSERT_FALSE(tick);
      EXPECT_EQ(tick.error().kind, *row.error);
    } else {
      ASSERT_TRUE(tick);
      EXPECT_EQ(*tick, row.tick);
    }
  }
}

TEST(ParseRemoteCommandTest, MapsCodesAndKindsToMessages) {
  EXPECT_EQ(RemoteCommandId(C::Refresh), 662);
  EXPECT_EQ(RemoteCommandId(C::FlipTickDisplay), 32827);
  // Values outside the enumerations fall back instead of failing: code 7 gives the number of
  // Refresh, and kind 9 below gives that of WindowCommand.
  EXPECT_EQ(RemoteCommandId(static_cast<C>(7)), 662);
  EXPECT_EQ(RemoteCommandMessage(K::WindowCommand), 273);
  EXPECT_EQ(RemoteCommandMessage(K::PlayTick), 1077);
  EXPECT_EQ(RemoteCommandMessage(static_cast<K>(9)), 273);
}

}  // namespace
}  // namespace qv
