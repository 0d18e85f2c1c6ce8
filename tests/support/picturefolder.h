#pragma once
// Where a test writes the pictures it draws: the folder QV_TEST_PICTURES names, to look at them
// after the run, or else a temporary folder that goes with the test. A test run leaves no
// picture behind unless asked.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "support/tempfolder.h"

namespace qv::test {

class PictureFolder {
 public:
  PictureFolder() {
    const char* kept = std::getenv("QV_TEST_PICTURES");
    if (kept != nullptr && *kept != '\0') {
      path_ = kept;
      std::filesystem::create_directories(path_);
    } else {
      temporary_ = std::make_unique<TempFolder>();
      path_ = temporary_->path;
    }
  }

  [[nodiscard]] std::filesystem::path operator/(std::string_view name) const {
    return path_ / name;
  }
  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  std::unique_ptr<TempFolder> temporary_;
  std::filesystem::path path_;
};

// The test program's picture folder, made at its first use.
inline const PictureFolder& Pictures() {
  static const PictureFolder folder;
  return folder;
}

}  // namespace qv::test
