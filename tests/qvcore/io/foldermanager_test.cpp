/*
 * Checks where the program finds its settings, support files, templates and user folders, and what
 * it tells the user when one cannot be used. Each test builds a small directory tree under a
 * temporary root and points a fake platform at it; the folder manager turns those paths and the
 * settings into results, while a fake user records messages and questions. The manager asks the
 * platform anew on later calls, so tests may change its paths midway.
 */
#include "qvcore/io/foldermanager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "qvcore/foundation/config.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/io/fakeplatform.h"

namespace qv::io {
namespace {

namespace fs = std::filesystem;

// Gives each test its own random root, so tests do not see each other's files. The executable path
// is only a name: no such file is created, and the folders around it appear only where a test
// makes them.
class FolderManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / FileUtils::RandomTempName();
    fs::create_directories(root_);
    platform_.localAppData = root_ / "appdata";
    platform_.music = root_ / "Music";
    platform_.executable = root_ / "install" / "bin" / "quavermint";
    fs::create_directories(platform_.localAppData);
  }
  void TearDown() override {
    // A test may have taken write permission away, so it is given back before the tree is deleted.
    // This call follows links and throws on a loop, so a test that makes one must remove it
    // itself.
    for (auto& entry : fs::recursive_directory_iterator(root_))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }
  fs::path DataRoot() const { return platform_.localAppData / "harrowfen" / "QuavermintSolo4.0"; }
  // Creates missing parent folders and leaves the file non-empty.
  static void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream{file} << "x";
  }

  fs::path root_;
  // The manager keeps pointers to the platform and the user, so both are declared before it and
  // outlive it.
  test::FakePlatform platform_;
  test::FakeUser user_;
  FolderManager folders_{&platform_, &user_, "/opt/quavermint/bin/quavermint"};
};

// "a.tc" has four characters and is ignored in favour of the user's own file, which is created on
// the way. A path that is long enough is returned as given, without being created and without a
// message.
TEST_F(FolderManagerTest, CommandLinePathNeedsFiveCharacters) {
  EXPECT_EQ(folders_.LocateConfigFile("a.tc"), DataRoot() / "Quavermint.toml");
  EXPECT_TRUE(fs::exists(DataRoot() / "Quavermint.toml"));
  const fs::path given = root_ / "a.toc";
  EXPECT_EQ(folders_.LocateConfigFile(given), given);
  EXPECT_FALSE(fs::exists(given));
  EXPECT_TRUE(user_.messages.empty());
}

// A settings file that can be read but not written is used as it is: one message says changes
// will not be saved, nothing is asked and no other file is made.
TEST_F(FolderManagerTest, ReadOnlySettingsFileIsUsedAsItIs) {
  const fs::path given = root_ / "readonly.toml";
  const fs::path user = DataRoot() / "Quavermint.toml";
  // The same rule is checked for a file named on the command line and for the user's own file,
  // which is reached with an empty argument.
  for (const auto& [file, argument] : {std::pair{given, given}, std::pair{user, fs::path{}}}) {
    SCOPED_TRACE(file.string());
    user_.messages.clear();
    Touch(file);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(folders_.LocateConfigFile(argument), file);
    ASSERT_EQ(user_.messages.size(), 1u);
    EXPECT_NE(user_.messages[0].find(file.string()), std::string::npos);
    EXPECT_NE(user_.messages[0].find("will not be saved"), std::string::npos);
    EXPECT_TRUE(user_.questions.empty());
  }
}

// The last fallback for the settings, when the user's file cannot be used and no other is
// chosen, is a new file in the shared temporary folder: only its owner may read or write it.
class ConfigFallbackTest : public FolderManagerTest {};

TEST_F(ConfigFallbackTest, TheTemporarySettingsFileIsTheUsersAlone) {
  const fs::path temporary = root_ / "temporary";
  fs::create_directories(temporary);
  const char* saved = std::getenv("TMPDIR");
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::string restore = saved != nullptr ? saved : "";
  setenv("TMPDIR", temporary.c_str(), 1);
  // A folder in the place of the settings file makes that path unusable and forces the fallback.
  fs::create_directories(DataRoot() / "Quavermint.toml");
  const fs::path located = folders_.LocateConfigFile({});
  // The variable is put back before the first ASSERT, which could leave the test early and let the
  // changed value reach later tests.
  if (saved != nullptr) {
    setenv("TMPDIR", restore.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_EQ(located.parent_path(), temporary);
  ASSERT_TRUE(fs::is_regular_file(located));
  // Compared for equality, so a right for group or others fails the test as much as a missing one
  // for the owner.
  EXPECT_EQ(fs::status(located).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// Only a last component that matches a build type exactly is removed: "release" in lower case
// stays, and so does "/w/c/Debug/", whose last component is empty because of the trailing slash.
TEST_F(FolderManagerTest, StripBuildFolder) {
  struct Row {
    const char* in;
    const char* out;
  };
  for (const Row& row : {Row{"/w/c/Release", "/w/c"}, Row{"/w/c/RelWithDebInfo", "/w/c"},
                         Row{"/w/c/release", "/w/c/release"}, Row{"/w/c/Debug/", "/w/c/Debug/"},
                         Row{"/w/c/MinSizeRel", "/w/c"}}) {
    SCOPED_TRACE(row.in);
    EXPECT_EQ(FolderManager::StripBuildFolder(row.in), fs::path{row.out});
  }
}

// The tree grows from step to step and earlier folders stay in place, so the order of the steps
// matters: each result shows which candidate wins over those already there.
TEST_F(FolderManagerTest, SupportFolderSearchOrder) {
  Config config{nullptr};
  // Beside the executable.
  Touch(root_ / "install" / "bin" / "support" / "patch.lst");
  EXPECT_EQ(folders_.GetSupportFolder(&config), root_ / "install" / "bin");
  // Installed: share/quavermint beside the executable's bin folder.
  platform_.executable = root_ / "usr" / "bin" / "quavermint";
  Touch(root_ / "usr" / "share" / "quavermint" / "support" / "patch.lst");
  EXPECT_EQ(folders_.GetSupportFolder(&config), root_ / "usr" / "share" / "quavermint");
  // Three levels above a build folder.
  platform_.executable = root_ / "w" / "a" / "b" / "c" / "Release" / "quavermint";
  fs::create_directories(platform_.executable.parent_path());
  // Without Release the build folder is w/a/b/c, and three levels above it lies w. As long as w
  // has no support folder the answer is root_; once it has one, the answer is w.
  EXPECT_EQ(folders_.GetSupportFolder(&config), root_);
  Touch(root_ / "w" / "support" / "patch.lst");
  EXPECT_EQ(folders_.GetSupportFolder(&config), root_ / "w");
  // Directories.SupportFiles names the support folder itself; an empty folder is skipped.
  fs::create_directories(root_ / "empty");
  // ConfigFiles is set but its folder is empty, so SupportFiles decides. That setting names the
  // support folder itself, hence the result is its parent, and it wins over w/support, which still
  // exists.
  config.SetString("Directories.ConfigFiles", (root_ / "empty").string());
  config.SetString("Directories.SupportFiles", (root_ / "install" / "bin" / "support").string());
  EXPECT_EQ(folders_.GetSupportFolder(&config), root_ / "install" / "bin");
  // Any file makes the folder count as not empty; ConfigFiles then goes before SupportFiles, even
  // without a support folder inside.
  Touch(root_ / "configroot" / "file");
  config.SetString("Directories.ConfigFiles", (root_ / "configroot").string());
  EXPECT_EQ(folders_.GetSupportFolder(&config), root_ / "configroot");
}

TEST_F(FolderManagerTest, SetupFillsEveryFolder) {
  Config config{nullptr};
  Touch(root_ / "install" / "bin" / "support" / "patch.lst");
  Touch(platform_.music / "Quavermint" / "Templates" / "qv.qvw");
  folders_.Setup(&config);
  // The fonts, examples and documentation folders are derived from the root where support was
  // found; the test creates none of them.
  const fs::path supportRoot = root_ / "install" / "bin";
  EXPECT_EQ(folders_.GetSupportFilesFolder(), supportRoot / "support");
  EXPECT_EQ(folders_.GetFontsFolder(), supportRoot / "fonts");
  EXPECT_EQ(folders_.GetExamplesFolder(), supportRoot / "examples");
  EXPECT_EQ(folders_.GetHelpFolder(), supportRoot / "documentation");
  EXPECT_EQ(folders_.GetDataRootFolder(), DataRoot());
  EXPECT_EQ(folders_.GetUserSupportFolder(), DataRoot() / "support");
  EXPECT_TRUE(fs::is_directory(DataRoot() / "support"));
  EXPECT_EQ(folders_.GetTemplateFolder(), platform_.music / "Quavermint" / "Templates");
  // Setup sets the template folder but does not look for the default template: that takes a
  // separate call to FindDefaultTemplate, made after Setup.
  EXPECT_TRUE(folders_.GetDefaultTemplateFile().empty());
  folders_.FindDefaultTemplate(&config);
  EXPECT_EQ(folders_.GetDefaultTemplateFile(), folders_.GetTemplateFolder() / "qv.qvw");
  EXPECT_TRUE(user_.messages.empty());
}

TEST_F(FolderManagerTest, PrototypeFileRules) {
  Config config{nullptr};
  // An absolute path is returned as it stands, without a message. A relative name is looked for in
  // the given folder, and if it is missing the result is an empty path and one message.
  config.SetString("Files.Prototype", "/t/p.qvw");
  EXPECT_EQ(folders_.GetPrototypeFile(&config, root_), fs::path{"/t/p.qvw"});
  config.SetString("Files.Prototype", "missing.qvw");
  EXPECT_EQ(folders_.GetPrototypeFile(&config, root_), fs::path{});
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_TRUE(user_.messages[0].starts_with("Unable to locate prototype file."))
      << user_.messages[0];
}

// The message said nothing of what was missing or where it was looked for.
class PrototypeMessageTest : public FolderManagerTest {};

TEST_F(PrototypeMessageTest, NamesTheFileTheSettingAndTheFolderLookedIn) {
  Config config{nullptr};
  config.SetString("Files.Prototype", "missing.qvw");
  // With an empty folder there is nowhere to look, and the message has to say so instead of naming
  // a folder.
  for (const fs::path& folder : {root_, fs::path{}}) {
    SCOPED_TRACE(folder.string());
    user_.messages.clear();
    EXPECT_EQ(folders_.GetPrototypeFile(&config, folder), fs::path{});
    ASSERT_EQ(user_.messages.size(), 1u);
    const std::string& text = user_.messages[0];
    EXPECT_TRUE(text.starts_with("Unable to locate prototype file. ")) << text;
    EXPECT_NE(text.find("\"missing.qvw\" (the setting Files.Prototype)"), std::string::npos)
        << text;
    EXPECT_NE(text.find(folder.empty() ? "no templates folder" : "folder " + root_.string()),
              std::string::npos)
        << text;
  }
}

// A user's file that is a loop of links is no answer to any check: each message names the file
// and the system's reason, and the start goes on.
TEST_F(FolderManagerTest, FilesThatCannotBeCheckedAreNamedWithTheReason) {
  // Taken from the standard library, so the expected text matches the system's own wording.
  const std::string reason =
      std::make_error_code(std::errc::too_many_symbolic_link_levels).message();
  const auto loop = [this](const fs::path& file) {
    fs::create_directories(file.parent_path());
    // The link points to its own name in the same folder, so following it never ends.
    fs::create_symlink(file.filename(), file);
    return file;
  };
  const fs::path settings = loop(DataRoot() / "Quavermint.toml");
  const fs::path given = loop(root_ / "given.toml");
  const fs::path support = loop(root_ / "support" / "patch.lst");
  const fs::path prototype = loop(root_ / "qv.qvw");
  Config config{nullptr};
  std::vector<fs::path> fallbacks;
  const auto located = [&] {
    // Elements of a braced list are evaluated from left to right, so the message about the user's
    // file comes before the one about the given file, as the comparison below expects.
    fallbacks = {folders_.LocateConfigFile({}), folders_.LocateConfigFile(given)};
    EXPECT_NE(fallbacks[0], settings);
    EXPECT_NE(fallbacks[1], given);
    EXPECT_FALSE(folders_.LocateSupportFile(support));
    // The config sets no Files.Prototype, so the name looked for is qv.qvw, which is the loop made
    // above.
    EXPECT_EQ(folders_.GetPrototypeFile(&config, root_), fs::path{});
  };
  ASSERT_NO_THROW(located());
  ASSERT_EQ(user_.messages.size(), 4U);
  EXPECT_EQ(std::vector(user_.messages.begin(), user_.messages.begin() + 3),
            (std::vector<std::string>{
                "Unable to write to configuration file " + settings.string() + ": " + reason + ".",
                "Unable to write to configuration file " + given.string() + ": " + reason + ".",
                "Unable to read support file " + support.string() +
                    " specified in config file: " + reason + "."}));
  EXPECT_TRUE(user_.messages[3].starts_with("Unable to locate prototype file. "));
  EXPECT_TRUE(user_.messages[3].ends_with("It cannot be checked: " + reason + "."))
      << user_.messages[3];
  // The loops must go before TearDown, where changing their permissions would throw. The fallback
  // files are removed by name because they can lie in the shared temporary folder, outside root_.
  for (const auto& file : {settings, given, support, prototype}) fs::remove(file);
  for (const auto& file : fallbacks) fs::remove(file);
}

TEST_F(FolderManagerTest, MissingSupportFileIsReportedAndAsked) {
  const fs::path wanted = root_ / "support" / "patch.lst";
  // One call both reports the missing file and asks for another; the fake user picks none, so the
  // result is empty.
  EXPECT_FALSE(folders_.LocateSupportFile(wanted));
  ASSERT_EQ(user_.messages.size(), 1u);
  EXPECT_EQ(user_.messages[0],
            "Unable to read support file " + wanted.string() + " specified in config file.");
  ASSERT_EQ(user_.questions.size(), 1u);
  EXPECT_EQ(user_.questions[0].title, "Select Support File");
  EXPECT_EQ(user_.questions[0].filters.size(), 2u);
  Touch(wanted);
  // Once the file exists, the same call returns its path.
  EXPECT_EQ(folders_.LocateSupportFile(wanted), wanted);
}

TEST_F(FolderManagerTest, MusicFolderOverrideAndMissingPlatformFolders) {
  EXPECT_EQ(folders_.GetMusicFolder(), platform_.music);
  folders_.SetMusicFolder("/scores");
  EXPECT_EQ(folders_.GetMusicFolder(), fs::path{"/scores"});
  // Without a local data folder there is nothing to build on: both calls return an empty path.
  platform_.localAppData.clear();
  EXPECT_EQ(folders_.CreateDataRootFolder(), fs::path{});
  EXPECT_EQ(folders_.CreateUserFolder("support"), fs::path{});
}

}  // namespace
}  // namespace qv::io
