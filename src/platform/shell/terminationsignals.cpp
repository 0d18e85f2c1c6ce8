#include "platform/shell/terminationsignals.h"

#include <semaphore.h>

#include <cerrno>

#include "qvcore/foundation/terminationcheckpoint.h"

namespace qv::platform {

namespace {

// Posted by the handler and by Release; sem_post is async-signal-safe.
sem_t& Arrivals() {
  static sem_t arrivals;
  return arrivals;
}

}  // namespace

volatile std::sig_atomic_t TerminationSignals::received_ = 0;

void TerminationSignals::Install() {
  sem_init(&Arrivals(), 0, 0);
  struct sigaction action {};
  action.sa_handler = &TerminationSignals::Note;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int TerminationSignals::Received() { return received_; }

int TerminationSignals::WaitForSignal() {
  while (sem_wait(&Arrivals()) != 0 && errno == EINTR) {
  }
  return received_;
}

void TerminationSignals::Release() { sem_post(&Arrivals()); }

// Async-signal-safe: stores, a lock-free exchange and a post.
void TerminationSignals::Note(int signal) {
  if (received_ != 0) return;
  const int interrupted = errno;
  received_ = signal;
  TerminationCheckpoint::Request(signal);
  sem_post(&Arrivals());
  errno = interrupted;
}

}  // namespace qv::platform
