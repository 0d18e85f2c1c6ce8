#pragma once
// Debug helpers: warnings with a caller-given source location, named debug topics that
// gate detailed trace output, and a trace of the process's window-system handle counts.

#include <string_view>

namespace qv::debug {

// Writes the message at warning level to the default logger, with file, line and function
// as the record's source location. The message is written as it is, not as a format.
void Warn(const char* file, int line, const char* function, std::string_view message);

// True when the topic is enabled (exact, case-sensitive). No topic is enabled in this build,
// so trace output gated by a topic ("drag", "marker", "stave", ...) is never produced.
[[nodiscard]] bool IsDebugTopicEnabled(std::string_view topic);

// When the topic "gdihandle" is enabled and a debug logger exists, writes the trace record
// "{marker} {step} gdi handles {} user {}". Markers are ">>" on entering a step, "<<" on leaving.
void LogGuiResources(std::string_view step, std::string_view marker);

}  // namespace qv::debug
