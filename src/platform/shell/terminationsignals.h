#pragma once
// SIGTERM, SIGHUP and SIGINT (logout, shutdown, a closed terminal, Ctrl+C) noted instead of ending
// the program at once, so the window thread can keep an edited song before it exits. The handler
// only stores the signal's number; the window thread asks for it.

#include <csignal>

namespace qv::platform {

class TerminationSignals {
 public:
  // Installs the handler for the three signals; any thread, once, before the signals may come.
  static void Install();
  // The number of the first termination signal received; 0 while none has come.
  [[nodiscard]] static int Received();

 private:
  static void Note(int signal);
  static volatile std::sig_atomic_t received_;
};

}  // namespace qv::platform
