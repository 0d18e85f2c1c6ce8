#pragma once
// A session test: one run of the real program in its own temporary home, named after the
// test. On failure it says where the session stopped and keeps the log and a screenshot.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "common/loglines.h"
#include "paths/testpaths.h"
#include "qvcore/palettes/iconbuttons.h"
#include "support/session/framebuttons.h"
#include "support/session/programsession.h"

namespace qv::test {

// How far a colour channel of the program's page may differ from the headless render of it, and
// the share of pixels that may differ by more: anti-aliased edges may differ by a shade, and the
// insertion marker may be drawn over the page. Two pictures of the program's own page that must
// be the same (reopened, undone, left alone) are compared pixel for pixel (SamePicture).
inline constexpr int kChannelTolerance = 48;
inline constexpr double kMostDifferingFraction = 0.005;
// A repaint of part of the page blends the anti-aliased edges it crosses over what is already
// drawn there, so a pixel may come back a shade lighter or darker.
inline constexpr int kRepaintShade = 8;

// Whether two grabs of the program's page are the same picture: every pixel alike, up to the
// shade of a repainted edge.
[[nodiscard]] inline bool SamePicture(const Image& a, const Image& b) {
  return Compare(a, b, kRepaintShade).differing == 0;
}

// The page under the insertion marker: the marker inverts the red and green of the grey page
// it is drawn over, and whether it shows depends on the keyboard and the last entry, not on the
// song.
[[nodiscard]] inline Image PageUnderMarker(const Image& picture) {
  constexpr std::uint32_t kMarkerInversion = 0xffff00u;
  Image page = picture;
  for (std::uint32_t& pixel : page.pixels) {
    const std::uint32_t red = (pixel >> 16) & 0xffu;
    const std::uint32_t green = (pixel >> 8) & 0xffu;
    const std::uint32_t blue = pixel & 0xffu;
    if (red == green && red + blue == 0xffu && red != blue) pixel ^= kMarkerInversion;
  }
  return page;
}

// Whether two grabs show the same page, with or without the marker over it.
[[nodiscard]] inline bool SamePage(const Image& a, const Image& b) {
  return SamePicture(PageUnderMarker(a), PageUnderMarker(b));
}

// The program's end after a signal: its own bounds (the song kept within 10 s, the rest of the
// ending and its last words within 1.5 s more) several times over, and short enough that a case
// whose program does not end fails with its own message inside the case's time limit.
inline constexpr auto kSignalEndLimit = 40s;

inline std::filesystem::path TestData() { return qv::test::TestDataDir(); }

// "first page painted N ms after start; page window WxH at X,Y"
inline const std::regex kFirstPagePainted(loglines::LogLinePattern(loglines::kFirstPagePainted));

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() : session(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  void TearDown() override {
    if (!HasFailure()) return;
    std::cerr << session.Where() << '\n';
    std::cerr << "log and screenshot kept in " << session.KeepForReport().string() << '\n';
  }

  // Whether the log's last line is the one the pattern finds.
  bool LogEndsWith(const std::regex& pattern) {
    std::string log = session.Log();
    log.erase(log.find_last_not_of("\r\n") + 1);
    return std::regex_search(log.substr(log.rfind('\n') + 1), pattern);
  }

  // Edit > Select All, then Tools > Auto Layout with the options its dialog shows.
  void AutoLayoutAll() {
    session.Step("Edit > Select All, Tools > Auto Layout with its default options");
    ASSERT_TRUE(session.Menu("e", "a")) << session.Where();
    ASSERT_TRUE(session.Menu("t", "a")) << session.Where();
    ASSERT_TRUE(session.AnswerDialog("Return")) << "no Auto Layout dialog\n" << session.Where();
    ASSERT_TRUE(session.WaitUntilIdle()) << "Auto Layout did not end, or a box came up during it\n"
                                         << session.Where();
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

  // What the area shows once the program has drawn all it was asked to: grabbed again until two
  // grabs agree with the program idle between them, its main window answering a ping before and
  // after a pause. A paint the program has queued runs in the pause, and the second ping waits
  // for a paint under way, however slowly the program draws.
  Image SettledGrab(const ScreenRect& area, std::chrono::milliseconds pause = 100ms) {
    Image shown = session.Display().Grab(area);
    const auto unchangedWhileIdle = [&] {
      if (!session.TakesEverythingSent(0s)) return false;
      std::this_thread::sleep_for(pause);
      if (!session.TakesEverythingSent(0s)) return false;
      Image again = session.Display().Grab(area);
      const bool same = Compare(again, shown, 0).differing == 0;
      shown = std::move(again);
      return same;
    };
    EXPECT_TRUE(session.WaitUntil(unchangedWhileIdle))
        << "the screen did not settle with the program idle\n"
        << session.Where();
    return shown;
  }

  // The tool's button on the tool bar above the page as the screen shows it now.
  [[nodiscard]] Image ToolButtonLook(const ScreenRect& page, int toolId) {
    return session.Display().Grab(ToolButtonArea(page, toolId));
  }

  [[nodiscard]] static ScreenRect ToolButtonArea(const ScreenRect& page, int toolId) {
    const ScreenPoint at = ToolButtonCentre(page, toolId);
    return {at.x - kToolButtonWidth / 2 + 2, at.y - kToolButtonHeight / 2 + 2, kToolButtonWidth - 4,
            kToolButtonHeight - 4};
  }

  // Clicks at the point until the tool's button shows it current: a click can be lost while
  // a window has only just been shown. Retries only after a long wait, as a second click on
  // a tool bar button may choose the tool's inverted twin.
  // The main window gets the keyboard first: without it (a file dialog just closed, no window
  // manager) the toolkit draws a current tool's button much like the others.
  void ClickUntilCurrent(const ScreenRect& page, ScreenPoint at, int toolId) {
    if (const auto main = session.MainWindow()) session.Display().Focus(main->id);
    const Image notCurrent = SettledGrab(ToolButtonArea(page, toolId));
    for (int attempt = 0; attempt < 3; ++attempt) {
      session.Display().Click(at.x, at.y);
      if (session.WaitUntil(
              [&] {
                return Compare(ToolButtonLook(page, toolId), notCurrent, kChannelTolerance)
                           .differing > 10;
              },
              5s)) {
        return;
      }
    }
    ADD_FAILURE() << "tool " << toolId << " did not become current\n" << session.Where();
  }

  // File > Save As with the path typed into the file dialog, until the caption names it.
  void SaveAs(const std::filesystem::path& path) {
    session.Step("save as " + path.filename().string() + " through File > Save As");
    session.Menu("f", "a");
    ASSERT_TRUE(session.AnswerFileDialog(path)) << session.Where();
    ASSERT_TRUE(session.WaitForTitle(path.filename().string())) << session.Where();
  }

  // Ctrl+S, then waits until the file is written and the caption drops "edited" (it does once
  // the whole song is written); false, with a failure that says which did not come, otherwise.
  bool SaveByCtrlS(const std::filesystem::path& path) {
    const auto before = std::filesystem::last_write_time(path);
    session.Keys("ctrl+s");
    if (!session.WaitUntil([&] { return std::filesystem::last_write_time(path) != before; }, 10s)) {
      ADD_FAILURE() << "Ctrl+S saved nothing\n" << session.Where();
      return false;
    }
    const auto saved = [&] {
      const auto shown = session.MainWindow();
      return shown && shown->title.find("edited") == std::string::npos;
    };
    if (!session.WaitUntil(saved, 10s)) {
      ADD_FAILURE() << "the caption still says edited after Ctrl+S\n" << session.Where();
      return false;
    }
    return true;
  }

  // File > Exit by its menu keys; the exit code.
  std::optional<int> QuitByMenu() {
    session.Step("quit through File > Exit");
    session.Menu("f", "x");
    return session.WaitForExit();
  }

  // File > Exit with the song changed, answering the save question No; the exit code.
  std::optional<int> QuitAnsweringNo() {
    session.Step("quit through File > Exit, answering the save question No");
    session.Menu("f", "x");
    if (!session.AnswerDialog("alt+n")) return std::nullopt;
    return session.WaitForExit();
  }

  ProgramSession session;
};

}  // namespace qv::test
