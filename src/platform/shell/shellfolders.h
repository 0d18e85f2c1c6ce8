#pragma once
// The user's folders and the executable's path as a Linux desktop defines them.

#include <filesystem>

namespace qv::platform {

class ShellFolders {
 public:
  // $XDG_CONFIG_HOME, else ~/.config; empty without a home folder.
  [[nodiscard]] static std::filesystem::path LocalAppDataFolder();
  // $XDG_STATE_HOME, else ~/.local/state; empty without a home folder.
  [[nodiscard]] static std::filesystem::path StateFolder();
  // The XDG music folder ($XDG_MUSIC_DIR, else XDG_MUSIC_DIR in user-dirs.dirs, else
  // ~/Music); empty when user-dirs.dirs names the home folder itself.
  [[nodiscard]] static std::filesystem::path MusicFolder();
  // The XDG documents folder, found the same way (default ~/Documents).
  [[nodiscard]] static std::filesystem::path DocumentsFolder();
  // The running executable, from /proc/self/exe.
  [[nodiscard]] static std::filesystem::path ExecutablePath();
};

}  // namespace qv::platform
