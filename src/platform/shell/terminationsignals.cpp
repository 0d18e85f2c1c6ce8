#include "platform/shell/terminationsignals.h"

namespace qv::platform {

volatile std::sig_atomic_t TerminationSignals::received_ = 0;

void TerminationSignals::Install() {
  struct sigaction action {};
  action.sa_handler = &TerminationSignals::Note;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int TerminationSignals::Received() { return received_; }

// Async-signal-safe: one store.
void TerminationSignals::Note(int signal) {
  if (received_ == 0) received_ = signal;
}

}  // namespace qv::platform
