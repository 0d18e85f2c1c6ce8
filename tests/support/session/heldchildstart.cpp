#include "support/session/heldchildstart.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>

namespace qv::test {

namespace {

constexpr char kTracerWatching = 'w';
constexpr char kTracerHeld = 'h';

void TellTheSession(int reports, char letter) {
  [[maybe_unused]] const auto said = ::write(reports, &letter, 1);
}

// The tracer: only system calls, as fits a process forked from one with threads. The main
// thread's next start of a program (posix_spawn starts one by vfork) stops it; the child is
// kept stopped and the main thread let go, into its wait for the child.
[[noreturn]] void TraceStarts(pid_t process, int reports, int release) {
  if (::ptrace(PTRACE_SEIZE, process, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEVFORK)) != 0)
    ::_exit(1);
  TellTheSession(reports, kTracerWatching);
  pid_t held = 0;
  constexpr int kLookAgainMs = 10;
  for (;;) {
    pollfd released{release, POLLIN, 0};
    if (::poll(&released, 1, kLookAgainMs) != 0) break;
    int status = 0;
    const pid_t stopped = ::waitpid(-1, &status, __WALL | WNOHANG);
    if (stopped != process || !WIFSTOPPED(status)) continue;  // the held child stays stopped
    const int event = status >> 16;
    if (event == PTRACE_EVENT_VFORK && held == 0) {
      unsigned long child = 0;
      ::ptrace(PTRACE_GETEVENTMSG, process, nullptr, &child);
      held = static_cast<pid_t>(child);
      ::ptrace(PTRACE_DETACH, process, nullptr, nullptr);
      TellTheSession(reports, kTracerHeld);
      continue;
    }
    // Any other stop: the signal it stopped for goes on to the process.
    const long signal = event == 0 ? WSTOPSIG(status) : 0;
    ::ptrace(PTRACE_CONT, process, nullptr, reinterpret_cast<void*>(signal));
  }
  if (held != 0) {
    ::kill(held, SIGKILL);
    int status = 0;
    while (::waitpid(held, &status, __WALL) == held && !WIFEXITED(status) && !WIFSIGNALED(status)) {
    }
  }
  ::_exit(0);
}

}  // namespace

HeldChildStart::HeldChildStart(pid_t process) {
  std::array<int, 2> reports{-1, -1};
  std::array<int, 2> release{-1, -1};
  if (::pipe2(reports.data(), O_CLOEXEC) != 0) return;
  if (::pipe2(release.data(), O_CLOEXEC) != 0) {
    ::close(reports[0]);
    ::close(reports[1]);
    return;
  }
  tracer_ = ::fork();
  if (tracer_ == 0) {
    ::close(reports[0]);
    ::close(release[1]);
    TraceStarts(process, reports[1], release[0]);
  }
  ::close(reports[1]);
  ::close(release[0]);
  reports_ = reports[0];
  release_ = release[1];
  constexpr Seconds kAttaching{10};
  watching_ = tracer_ > 0 && NextReport(kAttaching) == kTracerWatching;
}

HeldChildStart::~HeldChildStart() {
  if (release_ >= 0) ::close(release_);
  if (tracer_ > 0) ::waitpid(tracer_, nullptr, 0);
  if (reports_ >= 0) ::close(reports_);
}

bool HeldChildStart::WaitUntilHeld(Seconds limit) {
  return watching_ && NextReport(limit) == kTracerHeld;
}

char HeldChildStart::NextReport(Seconds limit) const {
  pollfd said{reports_, POLLIN, 0};
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
  if (::poll(&said, 1, static_cast<int>(milliseconds)) <= 0) return 0;
  char letter = 0;
  return ::read(reports_, &letter, 1) == 1 ? letter : 0;
}

}  // namespace qv::test
