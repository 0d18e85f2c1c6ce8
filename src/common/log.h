#pragma once
// The one macro set for logging: every record carries file, line and function.
//   QV_LOG_ERROR("unable to open {}", path);      default logger
//   QV_DLOG_TRACE("adding stave {}", number);      debug logger, dropped when it is off

#include <spdlog/spdlog.h>

#include "common/logger.h"

#define QV_SOURCE_LOC \
  ::spdlog::source_loc { __FILE__, __LINE__, static_cast<const char*>(__func__) }

#define QV_LOG_AT(level, ...) ::spdlog::default_logger_raw()->log(QV_SOURCE_LOC, level, __VA_ARGS__)
#define QV_LOG_TRACE(...) QV_LOG_AT(::spdlog::level::trace, __VA_ARGS__)
#define QV_LOG_DEBUG(...) QV_LOG_AT(::spdlog::level::debug, __VA_ARGS__)
#define QV_LOG_INFO(...) QV_LOG_AT(::spdlog::level::info, __VA_ARGS__)
#define QV_LOG_WARN(...) QV_LOG_AT(::spdlog::level::warn, __VA_ARGS__)
#define QV_LOG_ERROR(...) QV_LOG_AT(::spdlog::level::err, __VA_ARGS__)
#define QV_LOG_CRITICAL(...) QV_LOG_AT(::spdlog::level::critical, __VA_ARGS__)

#define QV_DLOG_AT(level, ...)                               \
  do {                                                       \
    if (auto qvDebugLogger = ::logger::GetDebugLogger())     \
      qvDebugLogger->log(QV_SOURCE_LOC, level, __VA_ARGS__); \
  } while (false)
#define QV_DLOG_TRACE(...) QV_DLOG_AT(::spdlog::level::trace, __VA_ARGS__)
#define QV_DLOG_DEBUG(...) QV_DLOG_AT(::spdlog::level::debug, __VA_ARGS__)
#define QV_DLOG_INFO(...) QV_DLOG_AT(::spdlog::level::info, __VA_ARGS__)
