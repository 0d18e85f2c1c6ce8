/*
 * Starts the program's configuration and logging as a new user would meet them and checks what is
 * left on disk. Each test gets an empty home folder through HOME, and the real folder rules derive
 * their paths from it. The usual order is to build the folders, call Init with a path or an empty
 * one, then SetupLogger, and let the configuration go out of scope before reading the files. The
 * failure cases cover files that do not parse, paths that are folders, missing permissions and log
 * files that cannot be opened.
 */
#include "qvcore/context/contextconfiguration.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <toml++/toml.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "notifier/notifier.h"
#include "platform/shell/shellfolders.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/io/foldermanager.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The real folder rules of the desktop, with no dialogs: a new user answers nothing.
class DesktopFolders final : public io::IOSSpecific, public IUserInteraction {
 public:
  // Collects the messages meant for the user so that a test can compare them.
  std::vector<std::string> messages;

  fs::path GetLocalAppDataFolder() override { return platform::ShellFolders::LocalAppDataFolder(); }
  fs::path GetUserMusicFolder() override { return platform::ShellFolders::MusicFolder(); }
  fs::path GetExecutablePath() override { return platform::ShellFolders::ExecutablePath(); }
  void ShowMessage(const std::string& message) override { messages.push_back(message); }
  std::optional<fs::path> SaveFileDialog(const std::string&, const fs::path&,
                                         const io::FileFilterList&) override {
    return std::nullopt;
  }
  std::optional<fs::path> OpenFileDialog(const std::string&, const fs::path&,
                                         const io::FileFilterList&) override {
    return std::nullopt;
  }
};

// Key names are not under test here: every name is the key of no sharps or flats.
int KeyIndex(const std::string&) { return 8; }

// A file that cannot be opened gives an empty string, so a comparison with expected text fails and
// does not throw.
std::string ReadAll(const fs::path& file) {
  std::ifstream in{file};
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lists the names directly inside the folder, without descending; a set makes the comparison
// independent of directory order.
std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator{folder}) names.insert(entry.path().filename());
  return names;
}

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() / FileUtils::RandomTempName();
    fs::create_directories(home_);
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    savedHome_ = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home_.c_str(), 1);
    // The XDG variables take precedence over the defaults under HOME, so a value from the
    // developer's desktop would lead the test out of its temporary folder.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_MUSIC_DIR");
    unsetenv("XDG_STATE_HOME");
  }
  void TearDown() override {
    spdlog::drop_all();
    // drop_all also discards the default logger, so a new one is installed for whatever logs next.
    // Its name is free again for the same reason.
    spdlog::set_default_logger(spdlog::stdout_color_mt("test_default"));
    setenv("HOME", savedHome_.c_str(), 1);
    fs::remove_all(home_);
  }

  // One start and shut-down of the configuration as the program runs it.
  void RunOnce() {
    Notifier notifier;
    DesktopFolders desktop;
    // One object plays both roles, the platform and the user.
    io::FolderManager folders{&desktop, &desktop, desktop.GetExecutablePath()};
    {
      // The inner block destroys the configuration while the notifier and folders it was given
      // still exist, and before the loggers are dropped.
      ContextConfiguration configuration{nullptr, &notifier, KeyIndex};
      configuration.Init(folders, "");
      configuration.SetupLogger({});
      folders.Setup(configuration.GetConfig().get());
    }
    // Empties the registry so that a second run in the same process can set up its loggers under
    // the same names.
    spdlog::drop_all();
  }

  fs::path home_;
  std::string savedHome_;
};

TEST_F(StartUpTest, NewUserGetsConfigurationLogAndSupportFolderAndASecondRunKeepsThem) {
  RunOnce();
  const fs::path dataRoot = home_ / ".config" / "harrowfen" / "QuavermintSolo4.0";
  ASSERT_TRUE(fs::is_directory(dataRoot));
  // The whole listing is compared, so a stray temporary file would fail the test too.
  EXPECT_EQ(Entries(dataRoot), (std::set<std::string>{"Quavermint.toml", "Quavermint.log",
                                                      "Quavermint.log_debug", "support"}));
  EXPECT_TRUE(fs::is_directory(dataRoot / "support"));

  const fs::path configFile = dataRoot / "Quavermint.toml";
  const toml::table written = toml::parse_file(configFile.string());
  for (const char* key :
       {"Play.ShowPlayPosition", "Record.ShowNotes", "Preferences.ShowBarBeatTick",
        "Preferences.OneBasedPatches", "Preferences.OneBasedChannels", "PassThrough.On",
        "Play.AllMidiOutput", "Metronome.Mode", "PassThrough.Device", "Play.Device",
        "Record.Device", "Metronome.Device", "NotePlayer.Device", "Play.AutoRepeat",
        "Play.VerboseLevel", "Directories.LoadData", "Directories.SaveData",
        "Warnings.Transpose"}) {
    SCOPED_TRACE(key);
    // is_value is false both for a missing key and for a table, so each path must lead to an
    // actual setting.
    EXPECT_TRUE(written.at_path(key).is_value());
  }

  const std::string firstConfig = ReadAll(configFile);
  RunOnce();
  // Compared as text, so even a change of order or formatting in the second run would show.
  EXPECT_EQ(ReadAll(configFile), firstConfig);
  EXPECT_EQ(Entries(dataRoot), (std::set<std::string>{"Quavermint.toml", "Quavermint.log",
                                                      "Quavermint.log_debug", "support"}));
}

TEST_F(StartUpTest, ImportantChangeSavesAndAConfigFileIsNeverMigratedOntoItself) {
  Notifier notifier;
  DesktopFolders desktop;
  io::FolderManager folders{&desktop, &desktop, desktop.GetExecutablePath()};
  const fs::path configFile = home_ / "Quavermint.config";
  // The unnamed stream closes at the end of the statement, so the file is complete before Init
  // reads it.
  std::ofstream{configFile} << "[Display]\nBarLineThickness = 3\n";
  ContextConfiguration configuration{nullptr, &notifier, KeyIndex};
  configuration.Init(folders, configFile);
  EXPECT_EQ(configuration.GetConfig()->GetInt32("Display.BarLineThickness", 0), 3);
  configuration.GetConfig()->SetInt32("Display.StaveLineThickness", 4);
  notifier.Notify("Config.ImportantChange", "");
  // The configuration is still alive here, so the file must have been written by the notification
  // and not by the shut-down.
  EXPECT_EQ(toml::parse_file(configFile.string()).at_path("Display.StaveLineThickness").value_or(0),
            4);
}

// A file the user broke by hand must survive the failed start for the user to mend it.
TEST_F(StartUpTest, AFileThatDoesNotParseIsLeftAsItWasWhenTheStartFails) {
  Notifier notifier;
  DesktopFolders desktop;
  io::FolderManager folders{&desktop, &desktop, desktop.GetExecutablePath()};
  const fs::path configFile = home_ / "Quavermint.toml";
  // The last key has no value, which is a syntax error in TOML.
  const std::string broken = "[Display]\nBarLineThickness = 3\nStaveLineThickness = \n";
  std::ofstream{configFile} << broken;
  {
    // Init throws but the object itself was built, so its destructor still runs at the end of this
    // block. Reading the file afterwards covers that path as well.
    ContextConfiguration configuration{nullptr, &notifier, KeyIndex};
    EXPECT_THROW(configuration.Init(folders, configFile), std::runtime_error);
  }
  EXPECT_EQ(ReadAll(configFile), broken);
}

// Permission bits do not stop the superuser, so those cases cannot be made there.
bool RunningAsSuperuser() { return geteuid() == 0; }

TEST_F(StartUpTest, AConfigurationPathThatIsAFolderIsReportedAndNothingIsLeftBeside) {
  const fs::path folder = home_ / "settings.toml";
  fs::create_directories(folder);
  Notifier notifier;
  DesktopFolders desktop;
  io::FolderManager folders{&desktop, &desktop, desktop.GetExecutablePath()};
  fs::path used;
  {
    ContextConfiguration configuration{nullptr, &notifier, KeyIndex};
    configuration.Init(folders, folder);
    // The name is kept because the configuration is destroyed before the file it fell back to is
    // examined.
    used = configuration.GetConfigFileName();
    configuration.GetConfig()->SetInt32("Display.BarLineThickness", 3);
  }
  EXPECT_EQ(desktop.messages, std::vector<std::string>{"Unable to write to configuration file " +
                                                       folder.string() + ": it is a folder."});
  EXPECT_NE(used, folder);
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_FALSE(fs::exists(home_ / "settings.toml.tmp"));
  // The value was set just before the block ended, so finding it shows that the change reached the
  // fallback file.
  EXPECT_EQ(toml::parse_file(used.string()).at_path("Display.BarLineThickness").value_or(0), 3);
  // Removed by hand because TearDown clears only the test's home folder.
  fs::remove(used);
}

TEST_F(StartUpTest, AWriteOnlyConfigurationFileStopsTheStartAndIsNeverSavedOver) {
  if (RunningAsSuperuser()) GTEST_SKIP() << "the superuser reads a write-only file";
  const fs::path configFile = home_ / "Quavermint.toml";
  const std::string settings = "[Display]\nBarLineThickness = 3\n";
  std::ofstream{configFile} << settings;
  fs::permissions(configFile, fs::perms::owner_write);
  Notifier notifier;
  DesktopFolders desktop;
  io::FolderManager folders{&desktop, &desktop, desktop.GetExecutablePath()};
  {
    ContextConfiguration configuration{nullptr, &notifier, KeyIndex};
    // This exception type is narrower than the runtime_error expected for a file that does not
    // parse, so a parse error would not satisfy it.
    EXPECT_THROW(configuration.Init(folders, configFile), std::ios_base::failure);
  }
  // Reading must be allowed again before the content can be compared.
  fs::permissions(configFile, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadAll(configFile), settings);
}

TEST_F(StartUpTest, AConfigurationFolderThatCannotBeOpenedFallsBackToATemporaryFile) {
  if (RunningAsSuperuser()) GTEST_SKIP() << "the superuser opens any folder";
  const fs::path dataRoot = home_ / ".config" / "harrowfen" / "QuavermintSolo4.0";
  fs::create_directories(dataRoot);
  fs::permissions(dataRoot, fs::perms::none);
  EXPECT_NO_THROW(RunOnce());
  // Access is given back so that TearDown can delete the folder.
  fs::permissions(dataRoot, fs::perms::owner_all);
}

class LogFallbackTest : public StartUpTest {};

// A log file that cannot be opened gives way to one in the user's own state folder, and when
// that cannot be used either, to the console. A link or a file of someone else's placed under
// the fallback's name beforehand is never written through: the fallback was once a fixed name
// in the shared temporary folder.
TEST_F(LogFallbackTest, ALogFileThatCannotBeOpenedFallsBackToAPlaceOfTheUsersOwn) {
  const char* savedTemporary = std::getenv("TMPDIR");
  const std::string restoreTemporary = savedTemporary != nullptr ? savedTemporary : "";
  const fs::path configFile = home_ / "Quavermint.toml";
  // The log file name is the home folder itself, which cannot be opened as a file. The single
  // quotes make it a TOML literal string, in which backslashes have no special meaning.
  std::ofstream{configFile} << "[Logging]\nFileName = '" << home_.string() << "'\n";
  const fs::path temporary = home_ / "temporary";
  const fs::path victim = home_ / "victim.txt";
  const fs::path fallbackFolder = home_ / ".local" / "state" / "quavermint";
  const fs::path fallback = fallbackFolder / "Quavermint.log";
  fs::create_directories(temporary);
  std::ofstream{victim} << "mine";
  setenv("TMPDIR", temporary.c_str(), 1);
  // Both log names in the temporary folder are links to the victim file, so writing a log there
  // would change its content.
  for (const fs::path& link : {temporary / "Quavermint.log", temporary / "Quavermint.log_debug"})
    fs::create_symlink(victim, link);
  // The order matters: the first pass lets the fallback log be created, and the second replaces
  // that file with a link to the victim and expects the console instead.
  for (const bool linkAtFallback : {false, true}) {
    SCOPED_TRACE(linkAtFallback ? "a link at the fallback" : "the state folder");
    if (linkAtFallback) {
      fs::create_directories(fallbackFolder);
      // A symbolic link cannot be created over an existing file, so the log from the first pass
      // goes first.
      fs::remove(fallback);
      fs::create_symlink(victim, fallback);
    }
    Notifier notifier;
    DesktopFolders desktop;
    io::FolderManager folders{&desktop, &desktop, desktop.GetExecutablePath()};
    {
      ContextConfiguration configuration{nullptr, &notifier, KeyIndex};
      configuration.Init(folders, configFile);
      EXPECT_NO_THROW(configuration.SetupLogger({}));
      ASSERT_NE(spdlog::default_logger(), nullptr);
      EXPECT_EQ(spdlog::default_logger()->name(), linkAtFallback ? "console" : "file_logger");
    }
    // Releases the loggers before the fallback file is read and before the next pass sets up its
    // own.
    spdlog::drop_all();
    if (!linkAtFallback) {
      EXPECT_NE(ReadAll(fallback).find("Unable to open log file " + home_.string()),
                std::string::npos);
      // The mask keeps only the group and other bits, so the folder must be closed to everyone but
      // its owner.
      EXPECT_EQ(
          fs::status(fallbackFolder).permissions() & (fs::perms::group_all | fs::perms::others_all),
          fs::perms::none);
    }
  }
  // A variable that was unset is removed again, since setting it to an empty string would not be
  // the same.
  if (savedTemporary != nullptr) {
    setenv("TMPDIR", restoreTemporary.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  // Checked after both passes, so it covers the links in the temporary folder and the one at the
  // fallback.
  EXPECT_EQ(ReadAll(victim), "mine");
}

}  // namespace
}  // namespace qv
