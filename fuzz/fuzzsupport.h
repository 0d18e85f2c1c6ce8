#pragma once
// What every harness shares: the input as text or as a file, quiet logging, and a check that
// stops the run with a message (libFuzzer keeps the input that reached it).

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace qv::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Writes the input to this process's own temporary file, named after the harness and ending
// in `extension` (".qvw"), for readers that take a path; the file's path.
inline std::filesystem::path WriteInputFile(std::string_view harness, const std::uint8_t* data,
                                            std::size_t size, std::string_view extension = {}) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("qv_fuzz_" + std::string(harness) + "_" +
                                      std::to_string(::getpid()) + std::string(extension));
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

inline void QuietLogging() { spdlog::set_level(spdlog::level::off); }

inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace qv::fuzz
