#pragma once
// Finds a support file's two copies: the program's, named by "Patches." + the file's setting
// name in the program's support folder (the user is asked when it is missing), and the
// user's, named by "User.Patches." + the same name in the user's support folder.

#include <filesystem>
#include <optional>

#include "qvcore/foundation/constants.h"

namespace qv {
class IConfig;
}

namespace qv::io {

class FolderManager;

class SupportFileLocator {
 public:
  // Both are borrowed and must outlive the locator.
  SupportFileLocator(const IConfig& config, FolderManager& folders, std::filesystem::path folder)
      : config_(config), folders_(folders), folder_(std::move(folder)) {}

  // The program's copy, or the file the user picks instead; nothing when there is neither.
  [[nodiscard]] std::optional<std::filesystem::path> LocateProgramFile(
      const constants::SupportFile& file) const;
  // The program's copy when it exists; nothing is asked of the user.
  [[nodiscard]] std::optional<std::filesystem::path> FindProgramFile(
      const constants::SupportFile& file) const;
  // The user's copy, whether it exists or not.
  [[nodiscard]] std::filesystem::path LocateUserFile(const constants::SupportFile& file) const;

 private:
  [[nodiscard]] std::filesystem::path Configured(std::string_view prefix,
                                                 const constants::SupportFile& file) const;

  const IConfig& config_;
  FolderManager& folders_;
  std::filesystem::path folder_;
};

// Remembers where the program's copy was found, so the next start looks there first: the
// file name under "Patches." + the setting name, the folder as "Directories.SupportFiles" and
// its parent as "Directories.ConfigFiles", and the folder as this run's support folder.
void RecordSupportFileLocation(IConfig& config, FolderManager& folders,
                               const constants::SupportFile& file,
                               const std::filesystem::path& path);

}  // namespace qv::io
