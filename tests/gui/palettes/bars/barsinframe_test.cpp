// The bars in the running main window: the tool bar following the Tools menu, and a play
// started from the player bar on a fake MIDI device, followed by the position bar, the readout
// and the page window's tracker, and stopped in time when the window closes.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "gui/frame/qvframewindow.h"
#include "gui/palettes/barbutton.h"
#include "gui/palettes/iconwindow.h"
#include "gui/palettes/playbar.h"
#include "gui/palettes/playwindow.h"
#include "gui/palettes/qvreadoutwindow.h"
#include "notifier/notifier.h"
#include "platform/midi/fakemidisystem.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/palettes/playwindowcontroller.h"
#include "qvcore/playback/iplaywindowmodel.h"
#include "qvcore/playback/mididevicemanager.h"
#include "qvcore/view/currenttoolproperties.h"
#include "qvcore/view/musictoolmanager.h"
#include "qvcore/view/pagewindowstate.h"
#include "support/generatedmidi.h"
#include "support/queuedispatcher.h"
#include "support/tempfolder.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class TempPlatform final : public io::IOSSpecific, public IUserInteraction {
 public:
  explicit TempPlatform(fs::path root) : root_(std::move(root)) {}
  fs::path GetLocalAppDataFolder() override { return root_ / "config"; }
  fs::path GetUserMusicFolder() override { return root_ / "Music"; }
  fs::path GetExecutablePath() override { return root_ / "bin" / "quavermint"; }
  void ShowMessage(const std::string&) override {}
  std::optional<fs::path> SaveFileDialog(const std::string&, const fs::path&,
                                         const io::FileFilterList&) override {
    return std::nullopt;
  }
  std::optional<fs::path> OpenFileDialog(const std::string&, const fs::path&,
                                         const io::FileFilterList&) override {
    return std::nullopt;
  }

 private:
  fs::path root_;
};

class BarsInFrameTest : public ::testing::Test {
 protected:
  BarsInFrameTest() { play::MidiDeviceManager::InstallGlobal(system); }

  void Start() {
    const fs::path song = folder.path / "quavers.mid";
    const auto bytes = QuaverFile(64);
    std::ofstream(song, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const fs::path config = folder.path / "Quavermint.toml";
    std::ofstream{config} << "[Directories]\nConfigFiles = \"" << QV_SOURCE_DIR
                          << "/support\"\n[Configure]\nVersionNumberOfLastRun = \"4.0.192.0\"\n";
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
                              Clock::now());
    frame->SetupWindow();
    frame->Show();
    Settle();
  }
  void TearDown() override {
    if (frame != nullptr) frame->Destroy();
    Settle();
    dispatcher.RunPending();
  }
  // Lets the toolkit lay out and paint and runs what other threads posted.
  void Settle(int rounds = 10) {
    for (int i = 0; i < rounds; ++i) {
      dispatcher.RunPending();
      wxTheApp->Yield(true);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void Click(wxWindow& window, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    window.ProcessWindowEvent(click);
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

TEST_F(BarsInFrameTest, TheToolBarFollowsToolsChosenFromTheMenu) {
  Start();
  const auto& buttons = frame->GetIconWindow().GetButtons();
  EXPECT_EQ(buttons[4]->GetState(), 1);                           // the pointer tool from the start
  ASSERT_TRUE(frame->GetCommandLayer()->GetCommands().Run(660));  // Tools > Lyric
  EXPECT_EQ(buttons[4]->GetState(), 0);
  EXPECT_EQ(buttons[10]->GetState(), 1);
  // The beam button twice: the beam tool, then the inverted beam with its alternate picture.
  Click(frame->GetIconWindow(), 2015);
  Click(frame->GetIconWindow(), 2015);
  EXPECT_EQ(context->GetCurrentTool()->GetToolId(), 11);
  EXPECT_EQ(buttons[6]->GetState(), 2);
  EXPECT_EQ(buttons[6]->BitmapOfState(), 5005);
  EXPECT_EQ(buttons[10]->GetState(), 0);
}

TEST_F(BarsInFrameTest, PlayFromThePlayerBarMovesThePositionAndClosingStopsInTime) {
  Start();
  gui::PlayWindow& player = frame->GetPlayWindow();
  IPlayWindowModel& model = player.GetModel();
  Click(player, kPlayButton);
  ASSERT_TRUE(model.IsPlaying());
  EXPECT_EQ(player.GetButton(kPlayButton)->GetState(), 1);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (player.GetPositionBar()->GetThumbPosition() == 0 && Clock::now() < deadline) Settle(1);
  Settle(5);
  EXPECT_GT(player.GetPositionBar()->GetThumbPosition(), 0);
  EXPECT_NE(player.GetReadout()->GetValue(), "");
  EXPECT_GT(frame->GetPageWindow().GetState().trackerPos.tick, 0);  // the tracker moved too
  const auto started = Clock::now();
  EXPECT_TRUE(player.CanClose(std::chrono::seconds(2)));
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(2));
  EXPECT_FALSE(model.IsPlaying());
  Settle();
  EXPECT_EQ(player.GetButton(kPlayButton)->GetState(), 0);
}

}  // namespace
}  // namespace qv::test
