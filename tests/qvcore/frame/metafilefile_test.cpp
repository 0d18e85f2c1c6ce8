// Write Meta File with "MetaFile.WriteToFile" on and no file name set: the page goes to
// "qv.svg" in a folder of the user's own, never the shared temporary folder, where a link that
// someone else placed under that name would be followed to their choice of file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framefixture.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/frame/iclipboard.h"
#include "qvcore/frame/metafileexport.h"
#include "qvcore/io/fakeplatform.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/model/pagesize.h"
#include "support/fakepagewindow.h"
#include "support/memoryclipboard.h"
#include "support/tempfolder.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Environment variables set for the scope, then given back what they had.
class EnvironmentScope {
 public:
  // A value of nullopt removes the variable for the scope, which differs from setting it to an
  // empty string. Name each variable once: a second entry would record the first one's new value
  // and give that back last.
  explicit EnvironmentScope(
      std::vector<std::pair<std::string, std::optional<std::string>>> values) {
    for (auto& [name, value] : values) {
      // The old value is copied into a string before Set runs, because the pointer getenv returns
      // may no longer be valid after the environment changes. A variable that was not there is
      // kept as nullopt, so the destructor removes it again.
      const char* before = std::getenv(name.c_str());
      kept_.emplace_back(name,
                         before != nullptr ? std::optional<std::string>(before) : std::nullopt);
      Set(name, value);
    }
  }
  ~EnvironmentScope() {
    for (const auto& [name, value] : kept_) Set(name, value);
  }
  // A copy would put the old values back a second time, when its own scope ends.
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;

 private:
  static void Set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

// Places the platform's folders below one temporary folder, so that the test works on its own
// tree. The members' order matters: the folder manager is built from the addresses of the platform
// and the user and from the temporary path, so these are declared before it.
class MetafileFileTest : public FrameFixture {
 protected:
  MetafileFileTest() {
    context.pageWindow = &page;
    context.pageSize = pageSize.get();
    context.folderManager = &folders;
    // The platform's paths are filled in before Setup, so that whatever it asks of the platform is
    // already below the temporary folder.
    platform.localAppData = temp.path / "config";
    platform.music = temp.path / "home" / "Music";
    platform.executable = temp.path / "program" / "quavermint";
    folders.Setup(config.get());
    config->SetBool("MetaFile.WriteToFile", true);
    config->SetInt32("MetaFile.SizeMethod", 0);
  }

  TempFolder temp;
  FakePageWindow page;
  std::shared_ptr<PageSize> pageSize = PageSize::Create();
  FakePlatform platform;
  FakeUser user;
  io::FolderManager folders{&platform, &user, temp.path / "program" / "quavermint"};
  test::UnavailableClipboard clipboard;
};

TEST_F(MetafileFileTest, WithNoDocumentsFolderThePageGoesToAFolderOfTheUsersOwn) {
  const fs::path home = temp.path / "home";
  const fs::path shared = temp.path / "tmp";
  fs::create_directories(temp.path / "config");
  fs::create_directories(shared);
  // Open to everyone with the sticky bit, as a system's shared temporary folder usually is.
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  // The desktop's folders name the home folder itself for documents: there is none.
  std::ofstream(temp.path / "config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/\"\n";
  const fs::path victim = home / "thesis.qvw";
  fs::create_directories(home);
  std::ofstream(victim) << "the thesis";
  fs::create_symlink(victim, shared / "qv.svg");
  // Set before the frame and the export are built, and alive to the end of the test, since the
  // folder is asked for again in the checks. XDG_DOCUMENTS_DIR is removed so that a value from the
  // machine running the test cannot stand in for the entry in user-dirs.dirs.
  const EnvironmentScope environment({{"HOME", home.string()},
                                      {"XDG_CONFIG_HOME", (temp.path / "config").string()},
                                      {"XDG_DOCUMENTS_DIR", std::nullopt},
                                      {"TMPDIR", shared.string()}});

  FrameCommands frame(Services());
  const EditCommandServices services{&context, &notifier, &messageBox, &frame.GetDisplayUpdates(),
                                     nullptr,  {},        nullptr};
  MetafileExport picture(services, &clipboard);
  CommandRouter router(false);
  picture.Register(router);
  ASSERT_TRUE(router.Run(cmd::WriteMetaFile));

  // The two checks belong together: the target keeps its text, so the link was not written
  // through, and the link is still a link, so it was not replaced by the page either.
  EXPECT_EQ(ReadFileBytes(victim), "the thesis");
  EXPECT_TRUE(fs::is_symlink(shared / "qv.svg"));
  const fs::path written = folders.GetDataRootFolder() / "qv.svg";
  EXPECT_EQ(picture.DefaultFileName(), written);
  EXPECT_NE(ReadFileBytes(written).find("<svg"), std::string::npos);
  EXPECT_TRUE(messageBox.shown.empty());
}

}  // namespace
}  // namespace qv::test
