/*
 * Works out where the program's configuration file, support files, user data and templates lie,
 * asking the user when a needed file cannot be found or written. LocateConfigFile settles the
 * configuration path without needing any settings. Setup then takes the loaded settings, or null,
 * and fills the folder members, and FindDefaultTemplate builds on the template folder Setup left
 * behind. An empty path is the common sign for a folder that could not be had, so callers test for
 * it before appending names. Folder creation goes through error codes, with failures logged.
 */
#include "qvcore/io/foldermanager.h"

#include <fmt/format.h>

#include <array>
#include <fstream>
#include <string_view>
#include <system_error>

#include "common/log.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/iconfig.h"

namespace qv::io {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCompany = "harrowfen";
constexpr std::string_view kProduct = "QuavermintSolo";
// Both numbers become part of the data folder's name, "QuavermintSolo4.0". Changing either one
// makes the program look in a new folder, where the earlier configuration and user support files
// are not found.
constexpr int kMajorVersion = 4;
constexpr int kMinorVersion = 0;
constexpr std::string_view kConfigFileName = "Quavermint.toml";
// A command-line path shorter than this counts as not given: "a.to" (4) is ignored, "a.tom" (5) is
// used.
constexpr std::size_t kMinimumConfigPathLength = 5;
constexpr std::array<std::string_view, 4> kBuildFolders{"Debug", "Release", "RelWithDebInfo",
                                                        "MinSizeRel"};

const FileFilterList& ConfigFileFilters() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const FileFilterList filters{{"Config Files (*.TOML)", "*.toml"}};
  return filters;
}

const FileFilterList& SupportFileFilters() {
  static const FileFilterList filters{{"Patch list Files (*.LST)", "*.lst"},
                                      {"Json Files (*.QVJSON)", "*.qvjson"}};
  return filters;
}

// A file, or a path where one can be made, that may be written; otherwise why it is not one (a
// folder, a read-only file, a path the program may not look at).
Expected<void> UsableConfigFile(const fs::path& file) {
  std::error_code error;
  // With an error code, is_directory answers false for a missing path instead of throwing, so a
  // file still to be made goes on to the write check.
  if (fs::is_directory(file, error))
    return std::unexpected(Error::Plain(ErrorKind::Unsupported, "it is a folder"));
  const auto writable = FileUtils::IsWritable(file);
  if (!writable) return std::unexpected(writable.error());
  if (!*writable) return std::unexpected(Error::Plain(ErrorKind::NoPermission, "it is read-only"));
  return {};
}

// A plain file the program may read but not write: it is read, and never saved over.
bool IsReadOnlyConfigFile(const fs::path& file) {
  if (!FileUtils::CheckRegularFile(file)) return false;
  const auto writable = FileUtils::IsWritable(file);
  // All three must hold: the write check itself succeeded, it said no, and the file really opens
  // for reading. A failed check gives false, which sends UseOrAsk on to asking the user.
  return writable && !*writable && std::ifstream{file}.is_open();
}

// A folder that exists and holds at least one entry; a folder that cannot be looked at is none.
bool IsNonEmptyFolder(const fs::path& folder) {
  std::error_code error;
  if (folder.empty() || !fs::is_directory(folder, error)) return false;
  // is_empty returns false when it fails, which alone would read as "has entries". The error test
  // must therefore come after it.
  return !fs::is_empty(folder, error) && !error;
}

}  // namespace

// The two pointers are used by later calls, so what they point to must outlive this object.
FolderManager::FolderManager(gsl::not_null<IOSSpecific*> platform,
                             gsl::not_null<IUserInteraction*> user, fs::path applicationFileName)
    : platform_(platform), user_(user), applicationFileName_(std::move(applicationFileName)) {}

fs::path FolderManager::LocateConfigFile(fs::path commandLinePath) {
  if (commandLinePath.string().size() >= kMinimumConfigPathLength) return UseOrAsk(commandLinePath);
  const fs::path dataRoot = CreateDataRootFolder();
  if (dataRoot.empty()) return AskForConfigFile(commandLinePath, "its folder cannot be made");
  const fs::path candidate = dataRoot / kConfigFileName;
  // A failure is logged without stopping here, because UseOrAsk judges the same path next.
  if (const auto made = FileUtils::CreateEmptyFile(candidate); !made)
    QV_LOG_ERROR("unable to create configuration file {}: {}", candidate.string(),
                 made.error().description);
  return UseOrAsk(candidate);
}

fs::path FolderManager::UseOrAsk(const fs::path& file) {
  const auto usable = UsableConfigFile(file);
  if (usable) return file;
  // Tried after the write check fails and before asking, so a readable but write-protected file
  // keeps its settings in use instead of being replaced by another choice.
  if (IsReadOnlyConfigFile(file)) return UseReadOnly(file);
  return AskForConfigFile(file, usable.error().description);
}

fs::path FolderManager::UseReadOnly(const fs::path& file) {
  user_->ShowMessage("The settings file " + file.string() +
                     " is read-only: its settings are used, but changes made now will not be "
                     "saved.");
  return file;
}

// Tells the user the file cannot be written and why, asks for another and falls back to a
// temporary file, so a configuration is always written somewhere the user was told of.
fs::path FolderManager::AskForConfigFile(const fs::path& unwritable, std::string_view why) {
  user_->ShowMessage(
      fmt::format("Unable to write to configuration file {}: {}.", unwritable.string(), why));
  const fs::path dataRoot = CreateDataRootFolder();
  const fs::path proposed =
      dataRoot.empty() ? fs::path{kConfigFileName} : dataRoot / kConfigFileName;
  if (auto chosen =
          user_->SaveFileDialog("Select configuration file", proposed, ConfigFileFilters()))
    return *chosen;
  // Made new, for this user alone: the temporary folder is shared.
  const fs::path temporary = FileUtils::MakeTempFilePath();
  // The path to use is the one CreateNewFile reports back, which is why the result is returned
  // below and not the proposed name.
  const auto made = FileUtils::CreateNewFile(temporary.parent_path(), temporary.stem().string(),
                                             temporary.extension().string(), {});
  if (made) return *made;
  QV_LOG_ERROR("unable to create configuration file {}: {}", temporary.string(),
               made.error().description);
  return temporary;
}

fs::path FolderManager::GetScratchFolder() const {
  // Without the empty test, a missing data root would give the relative path "scratch", which
  // depends on the current directory. The member is filled by Setup.
  return dataRootFolder_.empty() ? fs::path{} : dataRootFolder_ / "scratch";
}

void FolderManager::Setup(const IConfig* config) {
  const fs::path root = GetSupportFolder(config);
  supportFolder_ = root / "support";
  fontsFolder_ = root / "fonts";
  examplesFolder_ = root / "examples";
  helpFolder_ = root / "documentation";
  dataRootFolder_ = CreateDataRootFolder();
  userSupportFolder_ = CreateUserFolder("support");
  // The music folder is read once here, so a SetMusicFolder call must come before Setup to affect
  // the template folder.
  const fs::path music = GetMusicFolder();
  templateFolder_ = music.empty() ? fs::path{} : music / "Quavermint" / "Templates";
}

void FolderManager::FindDefaultTemplate(const IConfig* config) {
  // Needs Setup to have run, since it searches templateFolder_. Templates can be copied there
  // between the two calls.
  defaultTemplateFile_ = GetPrototypeFile(config, templateFolder_);
}

// Returns the root that holds "support", "fonts" and the other folders, not the support folder
// itself. Settings win over the search, and an unset, missing or empty folder is passed over.
fs::path FolderManager::GetSupportFolder(const IConfig* config) const {
  if (config) {
    const fs::path configFiles = config->GetString("Directories.ConfigFiles", "");
    if (IsNonEmptyFolder(configFiles)) return configFiles;
    const fs::path supportFiles = config->GetString("Directories.SupportFiles", "");
    // This setting names the support folder, so its parent is the root: "/opt/q/support" gives
    // "/opt/q", to which Setup adds "support" again.
    if (IsNonEmptyFolder(supportFiles)) return supportFiles.parent_path();
  }
  const auto candidates = SupportRootCandidates();
  // The first match wins, so the order of the candidates is their priority. A candidate that
  // cannot be examined counts as not there.
  for (const auto& root : candidates) {
    std::error_code error;
    if (fs::exists(root / "support", error)) return root;
  }
  return candidates.back().parent_path();
}

std::vector<fs::path> FolderManager::SupportRootCandidates() const {
  const fs::path executableFolder = platform_->GetExecutablePath().parent_path();
  // An installed program: bin/quavermint beside share/quavermint.
  const fs::path installed = executableFolder.parent_path() / "share" / "quavermint";
  std::error_code error;
  // Climbs three levels once a build folder is removed: "/a/b/c/bin/Debug" becomes "/a/b/c/bin",
  // then "/a". weakly_canonical follows symbolic links; if it fails, the ".." parts are removed
  // from the text alone.
  fs::path above =
      fs::weakly_canonical(StripBuildFolder(executableFolder) / ".." / ".." / "..", error);
  if (error) above = (StripBuildFolder(executableFolder) / ".." / ".." / "..").lexically_normal();
  return {executableFolder, installed, above};
}

// Removes at most one level, and the name must match exactly: "/w/bin/Release" gives "/w/bin",
// while "/w/bin/release" stays as it is.
fs::path FolderManager::StripBuildFolder(const fs::path& path) {
  const std::string last = path.filename().string();
  for (std::string_view folder : kBuildFolders)
    if (last == folder) return path.parent_path();
  return path;
}

fs::path FolderManager::CreateDataRootFolder() {
  const fs::path appData = platform_->GetLocalAppDataFolder();
  if (appData.empty()) return {};
  const fs::path root =
      appData / kCompany / fmt::format("{}{}.{}", kProduct, kMajorVersion, kMinorVersion);
  std::error_code error;
  // Folders that already exist are no error, so this can be called repeatedly, as several methods
  // here do.
  fs::create_directories(root, error);
  if (error) {
    QV_LOG_ERROR("unable to create folder {}: {}", root.string(), error.message());
    return {};
  }
  return root;
}

fs::path FolderManager::CreateUserFolder(const fs::path& name) {
  const fs::path root = CreateDataRootFolder();
  if (root.empty()) return {};
  const fs::path folder = root / name;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    QV_LOG_ERROR("unable to create folder {}: {}", folder.string(), error.message());
    return {};
  }
  return folder;
}

std::optional<fs::path> FolderManager::LocateSupportFile(const fs::path& wanted) {
  const auto found = FileUtils::Exists(wanted);
  // Two cases go on to the message: the file is absent, or the check failed, and then the reason
  // is added.
  if (found && *found) return wanted;
  const std::string why = found ? "" : ": " + found.error().description;
  user_->ShowMessage(fmt::format("Unable to read support file {} specified in config file{}.",
                                 wanted.string(), why));
  return user_->OpenFileDialog("Select Support File", wanted, SupportFileFilters());
}

fs::path FolderManager::ResolvePath(const fs::path& path) { return path; }

fs::path FolderManager::GetPrototypeFile(const IConfig* config, const fs::path& templateFolder) {
  const fs::path prototype =
      config ? fs::path{config->GetString("Files.Prototype", "qv.qvw")} : fs::path{"qv.qvw"};
  // A name with a root, such as "/t/my.qvw", is returned without checking that it exists. Other
  // names are looked up in the template folder.
  if (prototype.has_root_path()) return prototype;
  std::string reason;
  if (!templateFolder.empty()) {
    const fs::path file = templateFolder / prototype;
    const auto found = FileUtils::Exists(file);
    if (found && *found) return file;
    if (!found) reason = fmt::format(" It cannot be checked: {}.", found.error().description);
  }
  // The known first sentence, then what is missing and where it was looked for.
  const std::string where = templateFolder.empty()
                                ? std::string("no templates folder (there is no music folder)")
                                : "the templates folder " + templateFolder.string();
  user_->ShowMessage(fmt::format(
      "Unable to locate prototype file. The new song's prototype \"{}\" (the setting "
      "Files.Prototype) was looked for in {}; the program's first start copies it there from "
      "the templates of its support folder.{}",
      prototype.string(), where, reason));
  return {};
}

fs::path FolderManager::GetMusicFolder() const {
  // Setting an empty override brings back the platform's own folder.
  return musicFolderOverride_.empty() ? platform_->GetUserMusicFolder() : musicFolderOverride_;
}

void FolderManager::SetMusicFolder(const fs::path& folder) { musicFolderOverride_ = folder; }

fs::path FolderManager::GetApplicationFile() const { return platform_->GetExecutablePath(); }

std::optional<fs::path> FolderManager::OpenFileDialog(const std::string& title,
                                                      const fs::path& startPath,
                                                      const FileFilterList& filters) {
  // Goes straight to the platform, whereas the questions this class asks on its own behalf go
  // through user_.
  return platform_->OpenFileDialog(title, startPath, filters);
}

std::optional<fs::path> FolderManager::SaveFileDialog(const std::string& title,
                                                      const fs::path& startPath,
                                                      const FileFilterList& filters) {
  return platform_->SaveFileDialog(title, startPath, filters);
}

}  // namespace qv::io
