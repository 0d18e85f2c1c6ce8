#pragma once
// The configuration half of the context's life: locating and loading the TOML file (with the
// one-time migration of the old INFO file), the control flags made from it, logging set up
// from it, and on shut-down the flags written back and the file saved.

#include <boost/signals2/connection.hpp>
#include <filesystem>
#include <functional>
#include <gsl/pointers>
#include <memory>
#include <optional>
#include <string>

#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"

namespace qv {

class INotifier;
class IQVContext;

namespace io {
class FolderManager;
}

// Command-line choices for logging; empty texts and an unset choice fall back to settings.
struct LoggingOptions {
  std::string level;
  std::string debugLevel;
  std::optional<bool> console;
  std::string fileName;
};

class ContextConfiguration {
 public:
  // Neither pointer is owned; context may be null until the context exists.
  ContextConfiguration(IQVContext* context, gsl::not_null<INotifier*> notifier,
                       ControlFlags::KeySigIndexFromName keySigIndexFromName);
  // Writes the control flags back and saves the configuration file, unless no load succeeded.
  ~ContextConfiguration();
  ContextConfiguration(const ContextConfiguration&) = delete;
  ContextConfiguration& operator=(const ContextConfiguration&) = delete;

  // Locates the file (see FolderManager::LocateConfigFile), loads it and starts saving it
  // whenever "Config.ImportantChange" is notified.
  void Init(io::FolderManager& folders, const std::filesystem::path& commandLinePath);
  // Migrates the INFO file beside the configuration once, loads the TOML file and makes a
  // fresh control-flags record. A file that cannot be read (std::ios_base::failure) or parsed
  // (std::runtime_error naming the file, the line and the fault) stops the start; it is then
  // never saved over.
  void LoadConfiguration();
  // Sets up the loggers from the options, falling back to the Logging.* settings. A log file
  // that cannot be opened is reported and replaced by one in the temporary folder, or else by
  // the console.
  void SetupLogger(const LoggingOptions& options);
  void Save() const;
  // Shows why a save that "Config.ImportantChange" asked for failed; only the first failure
  // is shown, every one is logged.
  void SetSaveFailureReport(std::function<void(const std::string&)> report) {
    reportSaveFailure_ = std::move(report);
  }

  [[nodiscard]] const std::filesystem::path& GetConfigFileName() const { return configFileName_; }
  [[nodiscard]] std::shared_ptr<IConfig> GetConfig() const;
  [[nodiscard]] ControlFlags* GetControlFlags() const { return controlFlags_.get(); }

 private:
  void LoadFile();
  // Saves; a failure is logged and its text for the user given back.
  [[nodiscard]] std::optional<std::string> SaveOrExplain() const;

  IQVContext* context_;
  gsl::not_null<INotifier*> notifier_;
  ControlFlags::KeySigIndexFromName keySigIndexFromName_;
  std::filesystem::path configFileName_;
  std::shared_ptr<Config> config_;
  std::unique_ptr<ControlFlags> controlFlags_;
  std::function<void(const std::string&)> reportSaveFailure_;
  bool saveFailureShown_ = false;
  bool readOnly_ = false;  // read, never saved
  boost::signals2::scoped_connection importantChange_;
};

}  // namespace qv
