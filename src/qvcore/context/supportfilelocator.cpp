/*
 * Turns a support file's setting into a path, for the program's copy or the user's, and writes the
 * program's location back to the settings. The lookups share Configured and differ in the prefix
 * and in what they do about a missing file.
 */
#include "qvcore/context/supportfilelocator.h"

#include <string>
#include <system_error>

#include "qvcore/foundation/iconfig.h"
#include "qvcore/io/foldermanager.h"

namespace qv::io {

namespace {
constexpr std::string_view kProgramPrefix = "Patches.";
constexpr std::string_view kUserPrefix = "User.Patches.";
}  // namespace

std::filesystem::path SupportFileLocator::Configured(std::string_view prefix,
                                                     const constants::SupportFile& file) const {
  // A file named "Names" gives the key "Patches.Names" or "User.Patches.Names"; without a setting
  // the file's default name is used.
  const std::string key = std::string(prefix) + std::string(file.name);
  // A rooted setting replaces the folder.
  return folder_ / std::filesystem::path(config_.GetString(key, std::string(file.fileName)));
}

std::optional<std::filesystem::path> SupportFileLocator::LocateProgramFile(
    const constants::SupportFile& file) const {
  return folders_.LocateSupportFile(Configured(kProgramPrefix, file));
}

std::optional<std::filesystem::path> SupportFileLocator::FindProgramFile(
    const constants::SupportFile& file) const {
  auto path = Configured(kProgramPrefix, file);
  std::error_code error;
  // An error while checking counts as not found, so this lookup does not throw for an unreadable
  // folder.
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  return path;
}

std::filesystem::path SupportFileLocator::LocateUserFile(const constants::SupportFile& file) const {
  return FolderManager::ResolvePath(Configured(kUserPrefix, file));
}

void RecordSupportFileLocation(IConfig& config, FolderManager& folders,
                               const constants::SupportFile& file,
                               const std::filesystem::path& path) {
  // For "/app/support/names.txt" the file setting becomes "names.txt", SupportFiles "/app/support"
  // and ConfigFiles "/app".
  const std::filesystem::path folder = path.parent_path();
  config.SetString(std::string(kProgramPrefix) + std::string(file.name), path.filename().string());
  config.SetString("Directories.ConfigFiles", folder.parent_path().string());
  config.SetString("Directories.SupportFiles", folder.string());
  folders.SetSupportFilesFolder(folder);
}

}  // namespace qv::io
