#pragma once
// The platform services: the user's folders, the executable's path and the native file
// dialogs. The window layer installs the implementation; tests use a fake.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv::io {

// Description shown to the user and pattern, e.g. {"Config Files (*.CONFIG)", "*.config"}.
using FileFilter = std::pair<std::string, std::string>;
using FileFilterList = std::vector<FileFilter>;

class IOSSpecific {
 public:
  // Empty when the platform has no such folder.
  [[nodiscard]] virtual std::filesystem::path GetLocalAppDataFolder() = 0;
  [[nodiscard]] virtual std::filesystem::path GetUserMusicFolder() = 0;
  [[nodiscard]] virtual std::filesystem::path GetExecutablePath() = 0;

  // Modal dialogs on the window thread; nothing when cancelled. A dialog starts in a start
  // path that is a folder (or ends in a separator); any other start path names a file, whose
  // folder the dialog starts in, offering its name. The save dialog only names the file: what
  // saves there puts the whole file in place.
  virtual std::optional<std::filesystem::path> SaveFileDialog(
      const std::string& title, const std::filesystem::path& startPath,
      const FileFilterList& filters) = 0;
  virtual std::optional<std::filesystem::path> OpenFileDialog(
      const std::string& title, const std::filesystem::path& startPath,
      const FileFilterList& filters) = 0;

 protected:
  ~IOSSpecific() = default;
};

}  // namespace qv::io
