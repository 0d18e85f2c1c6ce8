#pragma once
// The main window as the program makes it, over a started context in a temporary folder, with
// a fake MIDI system and a queue standing in for the window thread's dispatcher. For window
// tests that link the application library.
//
//   class MyTest : public test::RunningFrameTest {};
//   TEST_F(MyTest, ...) { Start(MidiFile("song.mid", QuaverFile(64))); ... Settle(); }

#include <gtest/gtest.h>
#include <wx/app.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gui/frame/qvframewindow.h"
#include "notifier/notifier.h"
#include "paths/testpaths.h"
#include "platform/midi/fakemidisystem.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/playback/mididevicemanager.h"
#include "qvcore/view/currenttoolproperties.h"
#include "qvcore/view/musictoolmanager.h"
#include "support/queuedispatcher.h"
#include "support/tempfolder.h"

namespace qv::test {

// Folders under the temporary folder; a file dialog answers Cancel, an open dialog the next
// of the files a test queued.
class TempPlatform final : public io::IOSSpecific, public IUserInteraction {
 public:
  explicit TempPlatform(std::filesystem::path root) : root_(std::move(root)) {}
  std::filesystem::path GetLocalAppDataFolder() override { return root_ / "config"; }
  std::filesystem::path GetUserMusicFolder() override { return root_ / "Music"; }
  std::filesystem::path GetExecutablePath() override { return root_ / "bin" / "quavermint"; }
  void ShowMessage(const std::string&) override {}
  std::optional<std::filesystem::path> SaveFileDialog(const std::string&,
                                                      const std::filesystem::path&,
                                                      const io::FileFilterList&) override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> OpenFileDialog(const std::string&,
                                                      const std::filesystem::path&,
                                                      const io::FileFilterList&) override {
    if (openAnswers.empty()) return std::nullopt;
    std::filesystem::path answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
  }

  std::deque<std::filesystem::path> openAnswers;

 private:
  std::filesystem::path root_;
};

// How a test starts the main window; the defaults are the program's own start.
struct FrameStart {
  std::filesystem::path song;                       // the file named at start; the template without
  std::string settings;                             // added to the configuration file
  std::optional<int> listenPort;                    // the remote control's port
  std::function<void(std::string)> remoteTexts;     // where the remote control's texts go
  std::function<void(QVFrameWindow&)> beforeShown;  // runs after set-up, before Show
};

class RunningFrameTest : public ::testing::Test {
 protected:
  // Writes the bytes as a file of the temporary folder and gives its path.
  std::filesystem::path MidiFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = folder.path / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::filesystem::path ConfigFile() const { return folder.path / "Quavermint.toml"; }

  // Starts the context over the MIDI system and shows the main window with the file open (the
  // template without); the settings text is added to the configuration file.
  void Start(const std::filesystem::path& song = {}, const std::string& settings = "") {
    FrameStart start;
    start.song = song;
    start.settings = settings;
    Start(start);
  }

  void Start(const FrameStart& start) {
    play::MidiDeviceManager::InstallGlobal(system);
    std::ofstream{ConfigFile()}
        << "[Directories]\nConfigFiles = \"" << qv::test::SourceDir().string()
        << "/support\"\n[Configure]\nVersionNumberOfLastRun = \"4.0.192.0\"\n"
        << start.settings;
    const StartupServices services{&notifier, nullptr, &messageBox,
                                   &folders,  {},      start.remoteTexts};
    context->Init(ConfigFile(), services, start.listenPort, 0,
                  LoggingOptions{"off", "off", false, ""});
    // As the application makes them before the main window.
    toolProperties = std::make_unique<CurrentToolProperties>(context.get(), &notifier);
    context->SetCurrentToolProperties(toolProperties.get());
    toolManager = std::make_unique<MusicToolManager>(
        context.get(), &notifier,
        [](const std::string&, IQVBaseWindow::CanDisableWarning, const std::function<bool()>&,
           std::function<void(bool)>) { return false; });
    context->SetToolManager(toolManager.get());
    frame = new QVFrameWindow(context.get(), context->GetRulerConstructor(), &dispatcher,
                              start.song, std::chrono::steady_clock::now());
    frame->SetupWindow();
    if (start.beforeShown) start.beforeShown(*frame);
    frame->Show();
    Settle();
  }
  void TearDown() override {
    if (frame != nullptr) frame->Destroy();
    Settle();
    dispatcher.RunPending();
  }

  // Lets the toolkit lay out and paint, and runs what other threads posted.
  void Settle(int rounds = 10) {
    for (int i = 0; i < rounds; ++i) {
      dispatcher.RunPending();
      wxTheApp->Yield(true);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Runs the toolkit's queue and what other threads posted until the condition holds or five
  // seconds passed.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      dispatcher.RunPending();
      wxTheApp->Yield(true);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }

  TempFolder folder;
  std::shared_ptr<midi::FakeMidiSystem> system = std::make_shared<midi::FakeMidiSystem>(
      std::vector<midi::OutputCapabilities>{{"Synth", 2}}, std::vector<midi::InputCapabilities>{});
  Notifier notifier;
  RecordingMessageBox messageBox;
  TempPlatform platform{folder.path};
  io::FolderManager folders{&platform, &platform, platform.GetExecutablePath()};
  std::unique_ptr<QVContext> context = std::make_unique<QVContext>();
  std::unique_ptr<CurrentToolProperties> toolProperties;
  std::unique_ptr<MusicToolManager> toolManager;
  QueueDispatcher dispatcher;
  QVFrameWindow* frame = nullptr;
};

}  // namespace qv::test
