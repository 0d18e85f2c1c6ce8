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

fs::path FolderFromUserDirs(const fs::path& file, std::string_view name) {
  const std::string key = std::string(name) + "=";
  std::ifstream in{file};
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with(key)) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return ExpandHome(value);
  }
  return {};
}

// The user's folder of the XDG name ("XDG_MUSIC_DIR"), else ~/fallback.
fs::path UserFolder(const char* name, const char* fallback) {
  const std::string fromEnvironment = Environment(name);
  if (!fromEnvironment.empty()) return ExpandHome(fromEnvironment);
  const fs::path configHome = ShellFolders::LocalAppDataFolder();
  if (configHome.empty()) return {};
  const fs::path folder = FolderFromUserDirs(configHome / "user-dirs.dirs", name);
  // No entry: the desktop's default.
  if (folder.empty()) return InHomeFolder(fallback);
  // A folder equal to the home folder ("$HOME/" as the desktop writes it) means none was set
  // up; both sides end in a separator so that the trailing one does not matter.
  if ((folder / "").lexically_normal() == (HomeFolder() / "").lexically_normal()) return {};
  return folder;
}

}  // namespace

fs::path ShellFolders::LocalAppDataFolder() {
  const std::string configHome = Environment("XDG_CONFIG_HOME");
  if (!configHome.empty() && fs::path{configHome}.is_absolute()) return configHome;
  return InHomeFolder(".config");
}

fs::path ShellFolders::StateFolder() {
  const std::string stateHome = Environment("XDG_STATE_HOME");
  if (!stateHome.empty() && fs::path{stateHome}.is_absolute()) return stateHome;
  return InHomeFolder(".local/state");
}

fs::path ShellFolders::MusicFolder() { return UserFolder("XDG_MUSIC_DIR", "Music"); }

fs::path ShellFolders::DocumentsFolder() { return UserFolder("XDG_DOCUMENTS_DIR", "Documents"); }

fs::path ShellFolders::ExecutablePath() {
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path{} : path;
}

}  // namespace qv::platform
