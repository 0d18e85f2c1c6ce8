#pragma once
// Opens a document with the desktop's viewer for its type (xdg-open), without waiting for it.

#include <filesystem>

namespace qv::platform {

enum class OpenResult {
  Started,
  OutOfMemory,   // the viewer could not be started for want of memory
  FileNotFound,  // the folder exists, the file does not
  PathNotFound,  // the folder does not exist
  NoViewer,      // the desktop's opener could not be started
};

[[nodiscard]] OpenResult OpenWithDesktop(const std::filesystem::path& document);

}  // namespace qv::platform
