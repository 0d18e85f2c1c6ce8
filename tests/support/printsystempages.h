#pragma once
// The two-page song ready to print: a headless page window builds each page, and every test
// has a temporary folder of its own for the files it prints.

#include <filesystem>
#include <system_error>

#include "qvcore/foundation/fileutils.h"
#include "support/headlesspagewindow.h"
#include "support/systempagessong.h"

namespace qv::test {

class PrintSystemPages : public SystemPages {
 protected:
  PrintSystemPages()
      : folder(std::filesystem::temp_directory_path() / FileUtils::RandomTempName()),
        window(&context, &notifier, &constructor, MeasureInFont) {
    std::filesystem::create_directories(folder);
    context.pageWindow = &window;
  }
  ~PrintSystemPages() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  HeadlessPageWindow window;
};

}  // namespace qv::test
