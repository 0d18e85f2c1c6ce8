#include "qvcore/context/contextconfiguration.h"

#include <fmt/format.h>
#include <spdlog/common.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/log.h"
#include "common/logger.h"
#include "notifier/inotifier.h"
#include "platform/shell/shellfolders.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFallbackLogFileName = "Quavermint.log";

// The file's text; a file not made yet reads as empty. Throws std::ios_base::failure, naming
// the file and the reason, for one that exists but is not a plain file or cannot be read.
std::string ReadConfigFile(const fs::path& file) {
  const auto failure = [&file](std::string_view why) {
    return std::ios_base::failure(
        fmt::format("Unable to read configuration file {}: {}.", file.string(), why));
  };
  if (const auto readable = FileUtils::CheckReadableFile(file); !readable) {
    if (readable.error().kind == ErrorKind::NotFound) return {};
    throw failure(readable.error().description);
  }
  std::ifstream in{file, std::ios::binary};
  if (!in) throw failure(std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw failure("reading it failed");
  return text.str();
}

// A file this user may not write is read and never saved; the user was told when it was chosen.
bool IsReadOnly(const fs::path& file) {
  const auto writable = FileUtils::IsWritable(file);
  return writable && !*writable;
}

void ReportLogFallback(std::string_view wanted, std::string_view reason, std::string_view used) {
  const auto message =
      fmt::format("Unable to open log file {} ({}); logging to {}", wanted, reason, used);
  std::cerr << message << '\n';
  QV_LOG_ERROR("{}", message);
}

// The log when the chosen one cannot be opened: in the program's folder of the user's state
// folder, which only the user may enter, so no one else can place a link or a file of theirs
// under its name. A log file there that is a link or someone else's is refused.
Expected<fs::path> PrivateFallbackLog() {
  const fs::path state = platform::ShellFolders::StateFolder();
  if (state.empty())
    return std::unexpected(Error::Plain(ErrorKind::NotFound, "there is no home folder"));
  const fs::path folder = state / "quavermint";
  if (auto made = FileUtils::MakePrivateFolder(folder); !made) return std::unexpected(made.error());
  const fs::path log = folder / kFallbackLogFileName;
  for (const fs::path& file : {log, fs::path(logger::DebugFileName(log.string()))}) {
    if (auto own = FileUtils::CheckOwnPlainFile(file); !own) return std::unexpected(own.error());
  }
  return log;
}

// A log file that cannot be opened gives way to the private fallback, and that to the
// console; the first logger that opens carries the report.
void InitLoggerWithFallback(const std::string& fileName, const std::string& level,
                            const std::string& debugLevel, bool autoFlush, bool console,
                            bool toDebugger) {
  try {
    logger::InitLogger(fileName, level, debugLevel, autoFlush, console, toDebugger);
    return;
  } catch (const spdlog::spdlog_ex& error) {
    const auto fallback = PrivateFallbackLog();
    if (fallback) {
      try {
        logger::InitLogger(fallback->string(), level, debugLevel, autoFlush, false, toDebugger);
        ReportLogFallback(fileName, error.what(), fallback->string());
        return;
      } catch (const spdlog::spdlog_ex&) {
        // the console below takes over
      }
    }
    logger::InitLogger(fileName, level, debugLevel, autoFlush, true, toDebugger);
    ReportLogFallback(fileName, error.what(), "the console");
    if (!fallback)
      QV_LOG_ERROR("no log file in the state folder either: {}", fallback.error().description);
  }
}

}  // namespace

ContextConfiguration::ContextConfiguration(IQVContext* context, gsl::not_null<INotifier*> notifier,
                                           ControlFlags::KeySigIndexFromName keySigIndexFromName)
    : context_(context),
      notifier_(notifier),
      keySigIndexFromName_(std::move(keySigIndexFromName)) {}

ContextConfiguration::~ContextConfiguration() {
  importantChange_.disconnect();
  // The flags exist only once a load has succeeded; without one the store is empty
  // and saving it would overwrite the user's file.
  const bool loaded = controlFlags_ != nullptr;
  controlFlags_.reset();
  if (config_ && loaded) (void)SaveOrExplain();
}

void ContextConfiguration::Init(io::FolderManager& folders, const fs::path& commandLinePath) {
  configFileName_ = folders.LocateConfigFile(commandLinePath);
  readOnly_ = IsReadOnly(configFileName_);
  config_ = std::make_shared<Config>(notifier_.get());
  LoadConfiguration();
  importantChange_ = notifier_->Subscribe("Config.ImportantChange", false, [this](std::string) {
    const auto failure = SaveOrExplain();
    if (failure && reportSaveFailure_ && !std::exchange(saveFailureShown_, true))
      reportSaveFailure_(*failure);
  });
}

// A damaged file stops the start: the error names the file, the line and the fault, and
// nothing is written over the file.
void ContextConfiguration::LoadConfiguration() {
  try {
    LoadFile();
  } catch (const toml::parse_error& error) {
    throw std::runtime_error(fmt::format(
        "The settings file {} is damaged at line {}: {}. It is left as it is: mend or remove it.",
        configFileName_.string(), error.source().begin.line, error.description()));
  }
}

void ContextConfiguration::LoadFile() {
  // An unreadable file stops the start here, before anything can be written over it.
  std::string text = ReadConfigFile(configFileName_);
  fs::path infoFile = configFileName_;
  infoFile.replace_extension(".config");
  // A configuration file that itself ends in ".config" is never migrated onto itself.
  if (!readOnly_ && infoFile != configFileName_ &&
      config_->MigrateFromInfo(infoFile, configFileName_)) {
    Save();
    text = ReadConfigFile(configFileName_);
  }
  {
    std::istringstream in{text};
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
  const std::string fileName =
      options.fileName.empty() ? config_->GetString("Logging.FileName", defaultLogFileName.string())
                               : options.fileName;
  const bool autoFlush = config_->GetBool("Logging.AutoFlush", false);
  const bool console =
      options.console ? *options.console : config_->GetBool("Logging.Console", false);
  const bool toDebugger = config_->GetBool("Logging.LogEverythingToVS", false);
  InitLoggerWithFallback(fileName, level, debugLevel, autoFlush, console, toDebugger);
  QV_LOG_INFO("defaultLogFileName {}", defaultLogFileName.string());
  QV_LOG_INFO("logFileName {}", fileName);
  QV_LOG_INFO("logLevel {}", level);
  QV_LOG_INFO("autoFlush {}", autoFlush);
  QV_LOG_INFO("debugLogLevel {}", debugLevel);
}

void ContextConfiguration::Save() const { config_->SaveFile(configFileName_); }

std::optional<std::string> ContextConfiguration::SaveOrExplain() const {
  if (readOnly_) return std::nullopt;
  try {
    Save();
    return std::nullopt;
  } catch (const std::exception& error) {
    auto message = fmt::format("Unable to save the settings to {}: {}", configFileName_.string(),
                               error.what());
    QV_LOG_ERROR("{}", message);
    return message;
  }
}

std::shared_ptr<IConfig> ContextConfiguration::GetConfig() const {
  if (!config_) ThrowConfigBeforeInit();
  return config_;
}

}  // namespace qv
