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
#include <filesystem>
#include <fstream>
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

// Folders under the temporary folder; file dialogs answer Cancel.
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
    return std::nullopt;
  }

 private:
  std::filesystem::path root_;
};

class RunningFrameTest : public ::testing::Test {
 protected:
  RunningFrameTest() { play::MidiDeviceManager::InstallGlobal(system); }

  // Writes the bytes as a file of the temporary folder and gives its path.
  std::filesystem::path MidiFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = folder.path / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // Starts the context and shows the main window with the file open (the template without);
  // the settings text is added to the configuration file.
  void Start(const std::filesystem::path& song = {}, const std::string& settings = "") {
    const std::filesystem::path config = folder.path / "Quavermint.toml";
    std::ofstream{config} << "[Directories]\nConfigFiles = \"" << qv::test::SourceDir().string()
                          << "/support\"\n[Configure]\nVersionNumberOfLastRun = \"4.0.192.0\"\n"
                          << settings;
    const StartupServices services{&notifier, nullptr, &messageBox, &folders, {}, {}};
    context->Init(config, services, std::nullopt, 0, LoggingOptions{"off", "off", false, ""});
    // As the application makes them before the main window.
    toolProperties = std::make_unique<CurrentToolProperties>(context.get(), &notifier);
    context->SetCurrentToolProperties(toolProperties.get());
    toolManager = std::make_unique<MusicToolManager>(
        context.get(), &notifier,
        [](const std::string&, IQVBaseWindow::CanDisableWarning, const std::function<bool()>&,
           std::function<void(bool)>) { return false; });
    context->SetToolManager(toolManager.get());
    frame = new QVFrameWindow(context.get(), context->GetRulerConstructor(), &dispatcher, song,
                              std::chrono::steady_clock::now());
    frame->SetupWindow();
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
