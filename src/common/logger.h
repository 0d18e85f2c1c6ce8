#pragma once
// Logger set-up and the separate debug logger. Log through the macros of common/log.h.

#include <spdlog/common.h>
#include <spdlog/logger.h>

#include <memory>
#include <string>
#include <string_view>

namespace logger {

// The record patterns: the main one for the console and the log file, and the debug one.
inline constexpr std::string_view kMainPattern = "%@:[%Y-%m-%d %H:%M:%S.%e] [%^%l%$] [%!] %v";
inline constexpr std::string_view kDebugPattern = "%g (%#):%!:%l: %v";
// Every record ends with a carriage return and line feed.
inline constexpr std::string_view kRecordEnd = "\r\n";
// The level name that leaves a logger out.
inline constexpr std::string_view kNoLogger = "none";

// The level of a name in any letter case ("warning" is warn, "fatal" critical, ...);
// any other name, the empty one included, is error.
[[nodiscard]] spdlog::level::level_enum LevelFromName(std::string_view name);

// The debug log's file beside the log file: its name with "_debug" added.
[[nodiscard]] std::string DebugFileName(std::string_view fileName);

// Sets up the default and debug loggers once at start-up. Console mode logs to standard
// output, file mode to fileName and its "_debug" companion. Throws spdlog::spdlog_ex when a
// log file cannot be opened; no logger is installed then.
void InitLogger(std::string_view fileName, std::string level, std::string debugLevel, bool truncate,
                bool console, bool logEverythingToDebugger);

// Writes out what every logger holds. Any thread.
void FlushAll();
// Writes out what every logger holds, then logs nothing more: the line logged last (why the
// program ends) stays the log's last while the program closes. Any thread.
void EndLog();
// Ends the process at once with the code, as std::_Exit does (no destructor runs), every
// logger's lines written out first. Any thread.
[[noreturn]] void EndProcess(int code);

// The debug logger, empty until a debug level other than "none" is set up. Any thread.
[[nodiscard]] std::shared_ptr<spdlog::logger> GetDebugLogger();
void SetDebugLogger(std::shared_ptr<spdlog::logger> debugLogger);

}  // namespace logger
