/*
 * Turns blocked termination signals into something one thread can wait for: it polls a signalfd
 * for the signals and an eventfd for a release from another thread. Without a signalfd it falls
 * back to short timed waits that check both in turn. The first signal taken is stored in an atomic
 * and passed on to the checkpoint.
 */
#include "platform/shell/terminationsignals.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include "qvcore/foundation/terminationcheckpoint.h"

namespace qv::platform {

namespace {

constexpr std::array kTerminationSignals{SIGTERM, SIGHUP, SIGINT};

// Leaves 0 once, for the first signal's number, and keeps that.
std::atomic<int> received{0};

sigset_t TheSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : kTerminationSignals) sigaddset(&signals, signal);
  return signals;
}

// Written by Release; a negative descriptor (none could be made) is passed over by poll.
int ReleaseEvent() {
  static const int event = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return event;
}

// Reading resets the event's count, so several releases before one read end a single wait. With
// none pending the non-blocking read fails, which gives false.
bool Released() {
  std::uint64_t count = 0;
  return ::read(ReleaseEvent(), &count, sizeof count) == sizeof count;
}

// Where no descriptor for the signals can be made: they are looked for a few times a second.
int PollForSignal(const sigset_t& signals) {
  // 100,000,000 ns are 0.1 s, about the longest a release goes unnoticed, since sigtimedwait does
  // not watch the event.
  constexpr timespec kLookAgain{0, 100'000'000};
  for (;;) {
    if (Released()) return 0;
    const int signal = ::sigtimedwait(&signals, nullptr, &kLookAgain);
    if (signal > 0) return signal;
  }
}

}  // namespace

void TerminationSignals::Block() {
  const sigset_t signals = TheSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  (void)ReleaseEvent();
}

sigset_t TerminationSignals::MaskForChildren() {
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  for (const int signal : kTerminationSignals) sigdelset(&mask, signal);
  return mask;
}

int TerminationSignals::Received() { return received.load(); }

int TerminationSignals::WaitForSignal() {
  const sigset_t signals = TheSignals();
  // Blocked here too, whoever started the thread: a signal waits for this thread alone.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  const int taken = ::signalfd(-1, &signals, SFD_CLOEXEC);
  if (taken < 0) {
    const int signal = PollForSignal(signals);
    if (signal != 0) Note(signal);
    return signal;
  }
  std::array<pollfd, 2> waits{{{taken, POLLIN, 0}, {ReleaseEvent(), POLLIN, 0}}};
  int signal = 0;
  while (signal == 0) {
    if (::poll(waits.data(), waits.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // A release goes before a signal ready in the same round; that signal is not read and stays
    // pending for a later wait.
    if (waits[1].revents != 0 && Released()) break;
    signalfd_siginfo info{};
    if (waits[0].revents != 0 && ::read(taken, &info, sizeof info) == sizeof info)
      signal = static_cast<int>(info.ssi_signo);
  }
  ::close(taken);
  if (signal != 0) Note(signal);
  return signal;
}

void TerminationSignals::Release() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(ReleaseEvent(), &one, sizeof one);
}

void TerminationSignals::Note(int signal) {
  int none = 0;
  // The exchange succeeds just while the value is 0: after SIGTERM (15), a SIGINT (2) leaves 15 in
  // place and requests nothing.
  if (received.compare_exchange_strong(none, signal)) TerminationCheckpoint::Request(signal);
}

}  // namespace qv::platform
