#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// test is done, and the whole bytes of a file written there.

#include <filesystem>
#include <fstream>
#include <iterator>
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

// Empty for a file that cannot be read.
inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in{path, std::ios::binary};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace qv::test
