#pragma once
// A session test: one run of the real program in its own temporary home, named after the
// test. On failure it says where the session stopped and keeps the log and a screenshot.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <regex>
#include <string>

#include "paths/testpaths.h"
#include "support/session/programsession.h"

namespace qv::test {

// How far a colour channel of the program's page may differ from the headless render of it, and
// the share of pixels that may differ by more: anti-aliased edges may differ by a shade, and the
// insertion marker may be drawn over the page.
inline constexpr int kChannelTolerance = 48;
inline constexpr double kMostDifferingFraction = 0.005;

inline std::filesystem::path TestData() { return qv::test::TestDataDir(); }

// "first page painted N ms after start; page window WxH at X,Y"
inline const std::regex kFirstPagePainted(
    R"(first page painted (\d+) ms after start; page window (\d+)x(\d+) at (-?\d+),(-?\d+))");

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() : session(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  void TearDown() override {
    if (!HasFailure()) return;
    std::cerr << session.Where() << '\n';
    std::cerr << "log and screenshot kept in " << session.KeepForReport().string() << '\n';
  }

  // Starts the program and answers its questions until the first page is painted; the page
  // window's place on the screen.
  std::optional<ScreenRect> StartUntilPainted(const std::vector<std::string>& arguments,
                                              std::string_view logLevel = "info") {
    session.Step("start the program");
    session.Start(arguments, logLevel);
    session.Step("answer the questions of the start until the first page is painted");
    const auto painted = session.WaitForLogAnswering(kFirstPagePainted, 60s);
    if (!painted) return std::nullopt;
    return ScreenRect{std::stoi((*painted)[4]), std::stoi((*painted)[5]), std::stoi((*painted)[2]),
                      std::stoi((*painted)[3])};
  }

  // The program's answer when the command just given is not built yet: its "<item>: not
  // built yet" box is answered and its text returned. Empty when no such box comes up.
  std::optional<std::string> NotBuiltYet(std::size_t logMark, ProgramSession::Seconds limit = 2s) {
    static const std::regex notBuilt(R"(message box "[^"]*": ([^\n]*not built yet))");
    const auto found = session.WaitForLog(notBuilt, limit, logMark);
    if (!found) return std::nullopt;
    session.AnswerDialog("Return");
    return (*found)[1];
  }

  // File > Exit by its menu keys; the exit code.
  std::optional<int> QuitByMenu() {
    session.Step("quit through File > Exit");
    session.Menu("f", "x");
    return session.WaitForExit(20s);
  }

  ProgramSession session;
};

}  // namespace qv::test
