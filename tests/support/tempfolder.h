#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// test is done, and the whole bytes of a file written there.

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "qvcore/foundation/fileutils.h"

namespace qv::test {

struct TempFolder {
  TempFolder() : path(std::filesystem::temp_directory_path() / FileUtils::RandomTempName()) {
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::filesystem::path path;
};

// Empty for a file that cannot be read. Read in large pieces: a session reads its program's
// growing log many times a second.
inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in{path, std::ios::binary};
  std::string bytes;
  std::error_code unknown;
  const auto size = std::filesystem::file_size(path, unknown);
  if (!unknown) bytes.reserve(size);
  std::array<char, 1 << 16> piece{};
  while (in.read(piece.data(), piece.size()) || in.gcount() > 0)
    bytes.append(piece.data(), static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace qv::test
