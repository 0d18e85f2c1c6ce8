#pragma once
// What every harness shares: the input as text, quiet logging, and a check that stops the run
// with a message (libFuzzer keeps the input that reached it).

#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace qv::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLogging() { spdlog::set_level(spdlog::level::off); }

inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace qv::fuzz
