#include "platform/shell/desktopopener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>

extern char** environ;

namespace qv::platform {
namespace {

// The opener may outlive the call; a thread of its own reaps it so no zombie is left.
void ReapLater(pid_t child) {
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

OpenResult OpenWithDesktop(const std::filesystem::path& document) {
  std::error_code error;
  if (!std::filesystem::is_directory(document.parent_path(), error)) {
    return OpenResult::PathNotFound;
  }
  if (!std::filesystem::is_regular_file(document, error)) return OpenResult::FileNotFound;

  std::string program = "xdg-open";
  std::string argument = document.string();
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int result = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (result == ENOMEM) return OpenResult::OutOfMemory;
  if (result != 0) return OpenResult::NoViewer;
  ReapLater(child);
  return OpenResult::Started;
}

}  // namespace qv::platform
