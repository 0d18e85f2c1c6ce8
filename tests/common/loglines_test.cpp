/*
 * Checks the patterns that find log lines again. Each line is written by formatting a message
 * constant, and LogLinePattern turns the same constant into a regular expression, so a message and
 * its pattern cannot drift apart unnoticed. The first test reads the fields back out of the
 * captures; the second fixes a value beforehand.
 */
#include "common/loglines.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace qv::loglines {
namespace {

// Lines as the program writes them are found by their pattern, each field caught as written.
TEST(LogLinePatternTest, FindsTheLinesTheProgramWritesAndCatchesTheirFields) {
  struct Case {
    std::string written;
    std::string pattern;
    // Expected captures in order. A value handed to LogLinePattern is matched in place and leaves
    // no capture, so the kCommandDone case expects none and kEndedKeepingSong only its path.
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {fmt::format(kFirstPagePainted, 812.4, 954, 546, -3, 77),
       LogLinePattern(kFirstPagePainted),
       {"812", "954", "546", "-3", "77"}},
      {fmt::format(kPageAreaDrawn, 954, 546, 3.214, " (page built)"),
       LogLinePattern(kPageAreaDrawn),
       {"954", "546", "3.21", " (page built)"}},
      {fmt::format(kPageAreaDrawn, 954, 546, 3.2, ""),
       LogLinePattern(kPageAreaDrawn),
       {"954", "546", "3.20", ""}},
      {fmt::format(kMessageBoxShown, "Quavermint (x)", "Open...: not built yet"),
       LogLinePattern(kMessageBoxShown),
       {"Quavermint (x)", "Open...: not built yet"}},
      {fmt::format(kCommandDone, 24321), LogLinePattern(kCommandDone, {"24321"}), {}},
      {fmt::format(kEndedKeepingSong, 15, "/home/a b/[1].qvw"),
       LogLinePattern(kEndedKeepingSong, {"15"}),
       {"/home/a b/[1].qvw"}},
      {fmt::format(kNoteOnSent, 0x643c90U), LogLinePattern(kNoteOnSent), {"0x643c90"}},
  };
  for (const Case& c : cases) {
    std::smatch found;
    ASSERT_TRUE(std::regex_search(c.written, found, std::regex(c.pattern)))
        << c.pattern << " in " << c.written;
    // Entry 0 is the whole match, hence one more than the fields; the check also keeps found[i +
    // 1] in range.
    ASSERT_EQ(found.size(), c.fields.size() + 1) << c.pattern;
    for (std::size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(found[i + 1], c.fields[i]);
  }
}

// A given value stands for itself only: the same line with another value is not found.
TEST(LogLinePatternTest, AGivenValueMatchesOnlyItself) {
  const std::regex done(LogLinePattern(kCommandDone, {"2.3"}));
  EXPECT_TRUE(std::regex_search(fmt::format(kCommandDone, "2.3"), done));
  // An unescaped dot in "2.3" would match the 1 of "213".
  EXPECT_FALSE(std::regex_search(fmt::format(kCommandDone, "213"), done));
  EXPECT_FALSE(std::regex_search(fmt::format(kCommandDone, 24), done));
}

}  // namespace
}  // namespace qv::loglines
