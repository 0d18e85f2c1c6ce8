#include "platform/shell/shellfolders.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace qv::platform {

namespace fs = std::filesystem;

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string{value} : std::string{};
}

fs::path HomeFolder() { return Environment("HOME"); }

// A folder inside the home folder; empty without one.
fs::path InHomeFolder(const char* name) {
  const fs::path home = HomeFolder();
  return home.empty() ? fs::path{} : home / name;
}

// One line of user-dirs.dirs: XDG_MUSIC_DIR="$HOME/Music"; "$HOME" is the only expansion.
std::string ExpandHome(std::string value) {
  static constexpr std::string_view kHome = "$HOME";
  if (value.starts_with(kHome)) value = HomeFolder().string() + value.substr(kHome.size());
  return value;
}

fs::path MusicFolderFromUserDirs(const fs::path& file) {
  static constexpr std::string_view kKey = "XDG_MUSIC_DIR=";
  std::ifstream in{file};
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with(kKey)) continue;
    std::string value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return ExpandHome(value);
  }
  return {};
}

}  // namespace

fs::path ShellFolders::LocalAppDataFolder() {
  const std::string configHome = Environment("XDG_CONFIG_HOME");
  if (!configHome.empty() && fs::path{configHome}.is_absolute()) return configHome;
  return InHomeFolder(".config");
}

fs::path ShellFolders::MusicFolder() {
  const std::string fromEnvironment = Environment("XDG_MUSIC_DIR");
  if (!fromEnvironment.empty()) return ExpandHome(fromEnvironment);
  const fs::path configHome = LocalAppDataFolder();
  if (configHome.empty()) return {};
  const fs::path music = MusicFolderFromUserDirs(configHome / "user-dirs.dirs");
  // No entry: the desktop's default, ~/Music.
  if (music.empty()) return InHomeFolder("Music");
  // A music folder equal to the home folder ("$HOME/" as the desktop writes it) means none
  // was set up; both sides end in a separator so that the trailing one does not matter.
  if ((music / "").lexically_normal() == (HomeFolder() / "").lexically_normal()) return {};
  return music;
}

fs::path ShellFolders::ExecutablePath() {
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path{} : path;
}

}  // namespace qv::platform
