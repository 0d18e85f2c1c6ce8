#pragma once
// Logger set-up and the separate debug logger. Log through the macros of common/log.h.

#include <memory>
#include <string_view>

#include <spdlog/logger.h>

namespace logger {

// Sets up the default and debug loggers once at start-up; throws the logging
// library's error when a log file cannot be opened.
void InitLogger(std::string_view fileName, std::string level, std::string debugLevel,
                bool truncate, bool console, bool logEverythingToDebugger);

// The debug logger, empty until a debug level other than "none" is set up. Any thread.
[[nodiscard]] std::shared_ptr<spdlog::logger> GetDebugLogger();
void SetDebugLogger(std::shared_ptr<spdlog::logger> debugLogger);

}  // namespace logger
