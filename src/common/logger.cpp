#include "common/logger.h"

#include <fmt/format.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "common/log.h"

namespace logger {
namespace {

struct LevelName {
  std::string_view name;
  spdlog::level::level_enum level;
};

constexpr std::array kLevelNames{
    LevelName{"trace", spdlog::level::trace},    LevelName{"debug", spdlog::level::debug},
    LevelName{"info", spdlog::level::info},      LevelName{"warn", spdlog::level::warn},
    LevelName{"warning", spdlog::level::warn},   LevelName{"err", spdlog::level::err},
    LevelName{"error", spdlog::level::err},      LevelName{"critical", spdlog::level::critical},
    LevelName{"fatal", spdlog::level::critical}, LevelName{"off", spdlog::level::off},
};
constexpr auto kUnknownLevel = spdlog::level::err;

std::mutex debugLoggerMutex;
std::shared_ptr<spdlog::logger> debugLogger;

std::string ToLower(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return text;
}

std::unique_ptr<spdlog::formatter> MakeFormatter(std::string_view pattern) {
  return std::make_unique<spdlog::pattern_formatter>(
      std::string(pattern), spdlog::pattern_time_type::local, std::string(kRecordEnd));
}

// Linux has no debugger output channel; records sent there are dropped.
spdlog::sink_ptr MakeDebuggerSink() { return std::make_shared<spdlog::sinks::null_sink_mt>(); }

// Registers the debug logger over the given sinks and makes it the debug logger.
void InstallDebugLogger(const std::string& debugLevel, spdlog::sinks_init_list sinks) {
  auto debug = std::make_shared<spdlog::logger>("debug", sinks);
  debug->set_level(LevelFromName(debugLevel));
  debug->set_formatter(MakeFormatter(kDebugPattern));
  spdlog::drop(debug->name());  // a second set-up replaces the first
  spdlog::register_logger(debug);
  debug->flush_on(debug->level());
  debug->log(QV_SOURCE_LOC, spdlog::level::info, "debug logging initialised");
  debug->flush();
  SetDebugLogger(std::move(debug));
}

void InitConsoleLogging(const std::string& level, const std::string& debugLevel) {
  auto consoleSink = std::make_shared<spdlog::sinks::stdout_color_sink_mt>();
  auto debuggerSink = MakeDebuggerSink();

  auto console = std::make_shared<spdlog::logger>(
      "console", spdlog::sinks_init_list{consoleSink, debuggerSink});
  console->set_level(LevelFromName(level));
  console->set_formatter(MakeFormatter(kMainPattern));
  console->flush_on(console->level());
  spdlog::drop(console->name());
  spdlog::register_logger(console);
  spdlog::set_default_logger(console);
  QV_LOG_INFO("console logging initialised");

  // The pattern belongs to the sinks: from here on both loggers print the debug pattern.
  if (debugLevel != kNoLogger) InstallDebugLogger(debugLevel, {consoleSink, debuggerSink});
}

namespace {

// A log file that never passes its limit: when full it becomes the first of the older files
// kept ("name.1.ext", ...) and a new one starts. Truncating starts from an empty file.
// Only a plain file (or none yet) is opened: a FIFO would hold the start until a reader came,
// and a device or folder is no log.
std::shared_ptr<spdlog::sinks::sink> BoundedFileSink(const std::string& fileName, bool truncate) {
  constexpr std::size_t kLogFileLimit = std::size_t{8} << 20;
  constexpr std::size_t kOlderFilesKept = 2;
  std::error_code error;
  const auto type = std::filesystem::status(fileName, error).type();
  if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular)
    throw spdlog::spdlog_ex(fmt::format("{} is not a plain file", fileName));
  if (truncate) {
    std::error_code ignored;
    std::filesystem::remove(fileName, ignored);
  }
  // The log names the user's files: it and the older files kept are for the user alone.
  spdlog::file_event_handlers forOwnerAlone;
  forOwnerAlone.after_open = [](const spdlog::filename_t&, std::FILE* file) {
    [[maybe_unused]] const int ignored = ::fchmod(::fileno(file), S_IRUSR | S_IWUSR);
  };
  return std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
      fileName, kLogFileLimit, kOlderFilesKept, false, forOwnerAlone);
}

}  // namespace

void InitFileLogging(std::string_view fileName, const std::string& level,
                     const std::string& debugLevel, bool truncate, bool logEverythingToDebugger) {
  // Both files are opened before anything is installed, so a failure leaves no logger behind.
  auto fileSink = BoundedFileSink(std::string(fileName), truncate);
  fileSink->set_formatter(MakeFormatter(kMainPattern));
  auto debugFileSink = BoundedFileSink(DebugFileName(fileName), truncate);

  if (level != kNoLogger) {
    auto main = logEverythingToDebugger
                    ? std::make_shared<spdlog::logger>(
                          "multi", spdlog::sinks_init_list{fileSink, MakeDebuggerSink()})
                    : std::make_shared<spdlog::logger>("file_logger", fileSink);
    spdlog::drop(main->name());
    spdlog::register_logger(main);
    main->set_level(LevelFromName(level));
    spdlog::set_formatter(MakeFormatter(kMainPattern));
    main->flush_on(main->level());
    main->flush();
    spdlog::set_default_logger(main);
    QV_LOG_INFO("logging initialised");
  }

  if (debugLevel != kNoLogger) InstallDebugLogger(debugLevel, {debugFileSink, MakeDebuggerSink()});
}

}  // namespace

std::string DebugFileName(std::string_view fileName) { return fmt::format("{}_debug", fileName); }

spdlog::level::level_enum LevelFromName(std::string_view name) {
  const std::string lower = ToLower(std::string(name));
  const auto row = std::ranges::find(kLevelNames, std::string_view(lower), &LevelName::name);
  return row == kLevelNames.end() ? kUnknownLevel : row->level;
}

void InitLogger(std::string_view fileName, std::string level, std::string debugLevel, bool truncate,
                bool console, bool logEverythingToDebugger) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  level = ToLower(std::move(level));
  debugLevel = ToLower(std::move(debugLevel));

  if (console)
    InitConsoleLogging(level, debugLevel);
  else
    InitFileLogging(fileName, level, debugLevel, truncate, logEverythingToDebugger);
}

void FlushAll() {
  spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& each) { each->flush(); });
  if (const auto debug = GetDebugLogger()) debug->flush();
}

void EndLog() {
  const auto end = [](const std::shared_ptr<spdlog::logger>& each) {
    each->flush();
    each->set_level(spdlog::level::off);
  };
  spdlog::apply_all(end);
  if (const auto debug = GetDebugLogger()) end(debug);
}

void EndProcess(int code) {
  FlushAll();
  std::_Exit(code);
}

std::shared_ptr<spdlog::logger> GetDebugLogger() {
  std::lock_guard lock(debugLoggerMutex);
  return debugLogger;
}

void SetDebugLogger(std::shared_ptr<spdlog::logger> newDebugLogger) {
  std::lock_guard lock(debugLoggerMutex);
  debugLogger = std::move(newDebugLogger);
}

}  // namespace logger
