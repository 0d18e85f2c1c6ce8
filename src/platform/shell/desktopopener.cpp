#include "platform/shell/desktopopener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/shell/terminationsignals.h"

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
  // The viewer ends on a termination signal as any program does, though this one blocks them.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  const sigset_t mask = TerminationSignals::MaskForChildren();
  posix_spawnattr_setsigmask(&attributes, &mask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  const int result = posix_spawnp(&child, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (result == ENOMEM) return OpenResult::OutOfMemory;
  if (result != 0) return OpenResult::NoViewer;
  ReapLater(child);
  return OpenResult::Started;
}

}  // namespace qv::platform
