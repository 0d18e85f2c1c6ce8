#pragma once
// Where the program finds and keeps its files: the configuration file, the per-user data
// folder, the shipped support, fonts, examples and documentation folders, the templates
// folder and the prototype score.

#include <filesystem>
#include <gsl/pointers>
#include <optional>
#include <string_view>
#include <vector>

#include "qvcore/io/iuserinteraction.h"
#include "qvcore/io/platformservices.h"

namespace qv {
class IConfig;
}

namespace qv::io {

class FolderManager {
 public:
  // Neither pointer is owned.
  FolderManager(gsl::not_null<IOSSpecific*> platform, gsl::not_null<IUserInteraction*> user,
                std::filesystem::path applicationFileName);

  // The configuration file to use: the command-line path when usable, else the per-user
  // "Quavermint.toml", else one the user picks, else a fresh temporary file (made new, for the
  // user alone to read and write). A folder or a path the program may not look at is not
  // usable; the user is told. A plain file that may be read but not written is used as it is,
  // and the user told once that nothing will be saved.
  [[nodiscard]] std::filesystem::path LocateConfigFile(std::filesystem::path commandLinePath);
  // Fills every folder from the loaded configuration.
  void Setup(const IConfig* config);
  // The default template (see GetPrototypeFile); looked for once the first run has copied the
  // shipped templates into the templates folder.
  void FindDefaultTemplate(const IConfig* config);

  // The folder holding "support", "fonts", "examples" and "documentation".
  [[nodiscard]] std::filesystem::path GetSupportFolder(const IConfig* config) const;
  // Where the folder holding "support" is looked for when no setting names it, in order: beside
  // the program, in the installed data folder, above the build tree.
  [[nodiscard]] std::vector<std::filesystem::path> SupportRootCandidates() const;
  [[nodiscard]] static std::filesystem::path StripBuildFolder(const std::filesystem::path& path);
  // local application data / "harrowfen" / "QuavermintSolo4.0", created when missing; empty
  // (and logged) when it cannot be made. CreateUserFolder likewise.
  std::filesystem::path CreateDataRootFolder();
  std::filesystem::path CreateUserFolder(const std::filesystem::path& name);
  // The path when it exists, else the one the user picks after being told.
  std::optional<std::filesystem::path> LocateSupportFile(const std::filesystem::path& wanted);
  [[nodiscard]] static std::filesystem::path ResolvePath(const std::filesystem::path& path);
  [[nodiscard]] std::filesystem::path GetPrototypeFile(const IConfig* config,
                                                       const std::filesystem::path& templateFolder);
  [[nodiscard]] std::filesystem::path GetMusicFolder() const;
  void SetMusicFolder(const std::filesystem::path& folder);
  [[nodiscard]] std::filesystem::path GetApplicationFile() const;

  std::optional<std::filesystem::path> OpenFileDialog(const std::string& title,
                                                      const std::filesystem::path& startPath,
                                                      const FileFilterList& filters);
  std::optional<std::filesystem::path> SaveFileDialog(const std::string& title,
                                                      const std::filesystem::path& startPath,
                                                      const FileFilterList& filters);

  [[nodiscard]] std::filesystem::path GetApplicationFileName() const {
    return applicationFileName_;
  }
  [[nodiscard]] std::filesystem::path GetDataRootFolder() const { return dataRootFolder_; }
  [[nodiscard]] std::filesystem::path GetSupportFilesFolder() const { return supportFolder_; }
  // Where a support file was found, for the rest of this run.
  void SetSupportFilesFolder(std::filesystem::path folder) { supportFolder_ = std::move(folder); }
  [[nodiscard]] std::filesystem::path GetFontsFolder() const { return fontsFolder_; }
  [[nodiscard]] std::filesystem::path GetUserSupportFolder() const { return userSupportFolder_; }
  [[nodiscard]] std::filesystem::path GetExamplesFolder() const { return examplesFolder_; }
  [[nodiscard]] std::filesystem::path GetTemplateFolder() const { return templateFolder_; }
  [[nodiscard]] std::filesystem::path GetHelpFolder() const { return helpFolder_; }
  // Where a library that writes by its own path puts the files the program reads back (the
  // picture copy's SVG and PNG): "scratch" in the data root folder, which
  // FileUtils::CreateScratchFile keeps to the user alone; empty without a data root folder.
  [[nodiscard]] std::filesystem::path GetScratchFolder() const;
  [[nodiscard]] std::filesystem::path GetDefaultTemplateFile() const {
    return defaultTemplateFile_;
  }

 private:
  // The file when it may be used as the settings file, else what AskForConfigFile gives.
  std::filesystem::path UseOrAsk(const std::filesystem::path& file);
  std::filesystem::path AskForConfigFile(const std::filesystem::path& unwritable,
                                         std::string_view why);
  // Says once that a file that may be read but not written is used without saving.
  std::filesystem::path UseReadOnly(const std::filesystem::path& file);

  gsl::not_null<IOSSpecific*> platform_;
  gsl::not_null<IUserInteraction*> user_;
  std::filesystem::path applicationFileName_;
  std::filesystem::path dataRootFolder_;
  std::filesystem::path supportFolder_;
  std::filesystem::path fontsFolder_;
  std::filesystem::path userSupportFolder_;
  std::filesystem::path examplesFolder_;
  std::filesystem::path templateFolder_;
  std::filesystem::path helpFolder_;
  std::filesystem::path defaultTemplateFile_;
  std::filesystem::path musicFolderOverride_;
};

}  // namespace qv::io
