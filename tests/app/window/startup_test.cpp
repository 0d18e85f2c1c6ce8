// The program started as a user starts it, in this process, on a fresh account in a temporary
// home: every question it asks on the way is answered.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <wx/app.h>
#include <wx/init.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/qvapp.h"
#include "gui/frame/qvframewindow.h"
#include "paths/testpaths.h"
#include "support/modalanswers.h"
#include "support/tempfolder.h"

extern char** environ;

namespace qv {
namespace {

namespace fs = std::filesystem;

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_MUSIC_DIR", (home / "Music").c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 0);
  }
  fs::path DataFolder() const { return home / ".config" / "harrowfen" / "QuavermintSolo4.0"; }

  test::TempFolder temp;
  fs::path home = temp.path;
};

// The program beside this test's build folder: build/src/app/quavermint.
fs::path ProgramPath() { return qv::test::BuildDir() / "src" / "app" / "quavermint"; }

// Starts the program, waits until its log says the first page was painted, then stops it.
// Returns the log's text.
std::string StartProgramUntilPainted(const fs::path& log) {
  const std::string program = ProgramPath().string();
  const std::string logFile = log.string();
  std::vector<char*> argv{const_cast<char*>(program.c_str()),
                          const_cast<char*>("--hidesplash"),
                          const_cast<char*>("-l"),
                          const_cast<char*>("info"),
                          const_cast<char*>("--log-file"),
                          const_cast<char*>(logFile.c_str()),
                          nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return {};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string text;
  while (std::chrono::steady_clock::now() < deadline) {
    text = test::ReadFileBytes(log);
    if (text.find("first page painted") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return text;
}

TEST_F(StartupTest, AFirstStartMakesTheSettingsAndTheLogAndClosingWritesTheFlags) {
  static char name[] = "quavermint";
  static char hide[] = "--hidesplash";
  static char* argv[] = {name, hide, nullptr};
  int argc = 2;
  test::ModalAnswers answers(wxID_OK);
  CommandLineOptions options;
  options.hideSplash = true;
  auto* app = new QVApp(options, QVApp::Clock::now());
  wxApp::SetInstance(app);
  ASSERT_TRUE(wxEntryStart(argc, argv)) << "no X display: run under xvfb-run";
  ASSERT_TRUE(app->CallOnInit()) << app->StartupFailure();
  QVFrameWindow* frame = app->GetFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsShown());
  EXPECT_TRUE(fs::exists(DataFolder() / "Quavermint.toml"));
  EXPECT_TRUE(fs::exists(DataFolder() / "Quavermint.log"));
  app->CallAfter([frame] { frame->Close(); });
  EXPECT_EQ(app->OnRun(), 0);
  app->OnExit();
  wxEntryCleanup();

  const std::string settings = test::ReadFileBytes(DataFolder() / "Quavermint.toml");
  EXPECT_NE(settings.find("4.0.192.0"), std::string::npos) << settings;
  EXPECT_NE(settings.find("MainWindow = 1"), std::string::npos) << settings;
  for (const auto& entry : fs::directory_iterator(DataFolder())) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << "left behind: " << entry.path();
  }

  // The real program starts again on what the first start left and paints its page.
  const std::string log = StartProgramUntilPainted(home / "second.log");
  EXPECT_NE(log.find("first page painted"), std::string::npos) << log;
  EXPECT_EQ(log.find("first start of version"), std::string::npos) << log;
}

}  // namespace
}  // namespace qv
