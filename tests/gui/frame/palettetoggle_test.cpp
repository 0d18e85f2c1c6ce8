// A palette toggled from the real menu writes its key and the configuration file at once.
#include <gtest/gtest.h>
#include <toml++/toml.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <cstdlib>
#include <fstream>

#include "gui/frame/commandbinding.h"
#include "gui/frame/framehost.h"
#include "notifier/notifier.h"
#include "platform/shell/shellfolders.h"
#include "platform/ui/windowdispatcher.h"
#include "qvcore/context/contextconfiguration.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/frame/framecommands.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/io/foldermanager.h"
#include "support/fakecontext.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The desktop's folder rules with no dialogs.
class DesktopFolders final : public io::IOSSpecific, public IUserInteraction {
 public:
  // The three folder lookups ask the real platform code, so the result follows the HOME that the
  // test has set.
  fs::path GetLocalAppDataFolder() override { return platform::ShellFolders::LocalAppDataFolder(); }
  fs::path GetUserMusicFolder() override { return platform::ShellFolders::MusicFolder(); }
  fs::path GetExecutablePath() override { return platform::ShellFolders::ExecutablePath(); }
  void ShowMessage(const std::string&) override {}
  // Both file dialogs return an empty optional at once, so a test run cannot stop to wait for a
  // user.
  std::optional<fs::path> SaveFileDialog(const std::string&, const fs::path&,
                                         const io::FileFilterList&) override {
    return std::nullopt;
  }
  std::optional<fs::path> OpenFileDialog(const std::string&, const fs::path&,
                                         const io::FileFilterList&) override {
    return std::nullopt;
  }
};

// A home folder of its own for the test; made first, so removed after the configuration's
// last save.
class TemporaryHome {
 public:
  // XDG_CONFIG_HOME is unset because it takes precedence over HOME for configuration files on
  // Linux and could lead out of the temporary folder.
  TemporaryHome() {
    fs::create_directories(path);
    setenv("HOME", path.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  ~TemporaryHome() {
    setenv("HOME", saved_.c_str(), 1);
    fs::remove_all(path);
  }
  // A copy would remove the folder and put HOME back a second time, while the first object still
  // relied on both.
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;

  const fs::path path = fs::temp_directory_path() / FileUtils::RandomTempName();

 private:
  // Member initialisers run before the constructor's body, so this reads the user's HOME before
  // setenv replaces it. The null check is needed because a std::string must not be built from a
  // null pointer.
  std::string saved_ = std::getenv("HOME") ? std::getenv("HOME") : "";
};

class PaletteToggleTest : public ::testing::Test {
 protected:
  // The file has to exist before Init reads it, and Init has to run before the context takes its
  // pointers to the configuration and the control flags.
  PaletteToggleTest() {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // Init. Starting from false makes the first toggle give true.
    std::ofstream{configFile_} << "[Layout.NotePalette]\nVisible = false\n";
    configuration_.Init(folders_, configFile_);
    context_.config = configuration_.GetConfig();
    context_.controlFlags = configuration_.GetControlFlags();
    context_.notifier = &notifier_;
  }
  // The binding holds plain pointers to the frame and the commands, so it goes first, then the
  // commands. Destroy only queues a top-level window for deletion; processing the pending events
  // deletes it while the host, context and notifier still exist.
  ~PaletteToggleTest() override {
    binding_.reset();
    commands_.reset();
    frame_->Destroy();
    wxTheApp->ProcessPendingEvents();
  }

  // Parses the file afresh on each call, so a value changed only in memory does not pass. A
  // missing key or one that is not a boolean gives an empty optional, which equals neither true
  // nor false.
  std::optional<bool> StoredNotePalette() const {
    return toml::parse_file(configFile_.string())
        .at_path("Layout.NotePalette.Visible")
        .value<bool>();
  }

  TemporaryHome home_;
  fs::path configFile_ = home_.path / "Quavermint.toml";
  Notifier notifier_;
  DesktopFolders desktop_;
  io::FolderManager folders_{&desktop_, &desktop_, desktop_.GetExecutablePath()};
  ContextConfiguration configuration_{nullptr, &notifier_, [](const std::string&) { return 8; }};
  FakeContext context_;
  wxFrame* frame_ = new wxFrame(nullptr, wxID_ANY, "Quavermint Solo");
  gui::FrameHost host_{frame_, &context_, {}, [] {}, nullptr};
  RecordingMessageBox messageBox_;
  ui::WindowDispatcher dispatcher_;
  // The services are passed as addresses of the members above, so those must stay declared before
  // this one.
  std::unique_ptr<FrameCommands> commands_ = std::make_unique<FrameCommands>(FrameServices{
      &context_, &notifier_, &host_, &messageBox_, &dispatcher_, nullptr, {}, {}, {}});
  std::unique_ptr<gui::CommandBinding> binding_ =
      std::make_unique<gui::CommandBinding>(frame_, commands_.get());
};

// Sends the menu event that picking the item would send. The stored value goes from false to true,
// then back to false on the second event, and the file is read after each without any explicit
// save.
TEST_F(PaletteToggleTest, TheNotesItemWritesItsKeyAndSavesTheFileAtOnce) {
  wxCommandEvent event(wxEVT_MENU, 411);
  ASSERT_TRUE(frame_->GetEventHandler()->ProcessEvent(event));
  EXPECT_EQ(StoredNotePalette(), true);
  wxMenuItem* item = frame_->GetMenuBar()->FindItem(411);
  // UpdateUI makes the menu ask for the state of its items, as opening it would; the check mark is
  // read after that.
  frame_->GetMenuBar()->GetMenu(4)->UpdateUI(frame_);
  EXPECT_TRUE(item->IsChecked());
  ASSERT_TRUE(frame_->GetEventHandler()->ProcessEvent(event));
  EXPECT_EQ(StoredNotePalette(), false);
  EXPECT_TRUE(messageBox_.shown.empty());
}

}  // namespace
}  // namespace qv::test
