#include "qvcore/context/contextconfiguration.h"

#include <fstream>
#include <stdexcept>

#include "common/log.h"
#include "common/logger.h"
#include "qvcleancore/inotifier.h"
#include "qvcore/io/foldermanager.h"

namespace qv {

namespace fs = std::filesystem;

ContextConfiguration::ContextConfiguration(IQVContext* context,
                                           gsl::not_null<INotifier*> notifier,
                                           ControlFlags::KeySigIndexFromName keySigIndexFromName)
    : context_(context), notifier_(notifier), keySigIndexFromName_(std::move(keySigIndexFromName)) {}

ContextConfiguration::~ContextConfiguration() {
  importantChange_.disconnect();
  // The flags exist only once a load has succeeded; without one the store is empty
  // and saving it would overwrite the user's file.
  const bool loaded = controlFlags_ != nullptr;
  controlFlags_.reset();
  if (!config_ || !loaded) return;
  try {
    Save();
  } catch (const std::exception& error) {
    QV_LOG_ERROR("unable to save configuration {}: {}", configFileName_.string(), error.what());
  }
}

void ContextConfiguration::Init(io::FolderManager& folders, const fs::path& commandLinePath) {
  configFileName_ = folders.LocateConfigFile(commandLinePath);
  config_ = std::make_shared<Config>(notifier_.get());
  LoadConfiguration();
  importantChange_ = notifier_->Subscribe("Config.ImportantChange", false, [this](std::string) {
    try {
      Save();
    } catch (const std::exception& error) {
      QV_LOG_ERROR("unable to save configuration {}: {}", configFileName_.string(), error.what());
    }
  });
}

void ContextConfiguration::LoadConfiguration() {
  fs::path infoFile = configFileName_;
  infoFile.replace_extension(".config");
  // A configuration file that itself ends in ".config" is never migrated onto itself.
  if (infoFile != configFileName_ && config_->MigrateFromInfo(infoFile, configFileName_)) Save();
  {
    std::ifstream in{configFileName_};
    config_->Load(in);
  }
  if (controlFlags_) controlFlags_->doNotSaveConfig = true;
  controlFlags_ = std::make_unique<ControlFlags>(context_, config_.get(), keySigIndexFromName_);
  notifier_->Notify("Debug.Flag", config_->GetString("Debug.Flags", ""));
}

void ContextConfiguration::SetupLogger(const LoggingOptions& options) {
  const fs::path defaultLogFileName = configFileName_.parent_path() / "Quavermint.log";
  const std::string level =
      options.level.empty() ? config_->GetString("Logging.Level", "error") : options.level;
  const std::string debugLevel = options.debugLevel.empty()
                                     ? config_->GetString("Logging.DebugLoggerLevel", "error")
                                     : options.debugLevel;
  const std::string fileName = options.fileName.empty()
                                   ? config_->GetString("Logging.FileName",
                                                        defaultLogFileName.string())
                                   : options.fileName;
  const bool autoFlush = config_->GetBool("Logging.AutoFlush", false);
  const bool console = options.console ? *options.console : config_->GetBool("Logging.Console", false);
  const bool toDebugger = config_->GetBool("Logging.LogEverythingToVS", false);
  logger::InitLogger(fileName, level, debugLevel, autoFlush, console, toDebugger);
  QV_LOG_INFO("defaultLogFileName {}", defaultLogFileName.string());
  QV_LOG_INFO("logFileName {}", fileName);
  QV_LOG_INFO("logLevel {}", level);
  QV_LOG_INFO("autoFlush {}", autoFlush);
  QV_LOG_INFO("debugLogLevel {}", debugLevel);
}

void ContextConfiguration::Save() const { config_->SaveFile(configFileName_); }

std::shared_ptr<IConfig> ContextConfiguration::GetConfig() const {
  if (!config_)
    throw std::logic_error("internal error: attempted to access config structure before initialisation");
  return config_;
}

}  // namespace qv
