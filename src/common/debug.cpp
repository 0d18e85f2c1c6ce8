#include "common/debug.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>

#include "common/logger.h"

namespace qv::debug {
namespace {

// Nothing fills this list; it stays empty for the life of the process.
constexpr std::array<std::string_view, 0> kEnabledTopics{};

constexpr std::string_view kGuiHandleTopic = "gdihandle";

// The window system here keeps no per-process counts of drawing or window objects.
constexpr int kUnknownHandleCount = 0;

}  // namespace

void Warn(const char* file, int line, const char* function, std::string_view message) {
  spdlog::default_logger_raw()->log(spdlog::source_loc{file, line, function}, spdlog::level::warn,
                                    message);
}

bool IsDebugTopicEnabled(std::string_view topic) {
  return std::ranges::find(kEnabledTopics, topic) != kEnabledTopics.end();
}

void LogGuiResources(std::string_view step, std::string_view marker) {
  if (!IsDebugTopicEnabled(kGuiHandleTopic)) return;
  if (auto debugLogger = logger::GetDebugLogger())
    debugLogger->log(spdlog::source_loc{}, spdlog::level::trace, "{} {} gdi handles {} user {}",
                     marker, step, kUnknownHandleCount, kUnknownHandleCount);
}

}  // namespace qv::debug
