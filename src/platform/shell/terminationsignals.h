#pragma once
// SIGTERM, SIGHUP and SIGINT (logout, shutdown, a closed terminal, Ctrl+C) noted instead of ending
// the program at once, so the window thread can keep an edited song before it exits. The handler
// only stores the signal's number, passes it to the window thread's checkpoints and wakes a
// thread waiting for it; the window thread asks for it.

#include <csignal>

namespace qv::platform {

class TerminationSignals {
 public:
  // Installs the handler for the three signals; any thread, once, before the signals may come.
  static void Install();
  // The number of the first termination signal received; 0 while none has come.
  [[nodiscard]] static int Received();
  // Blocks until a termination signal has come (its number) or Release is called (0). Any
  // thread, after Install.
  [[nodiscard]] static int WaitForSignal();
  // Lets a thread blocked in WaitForSignal return.
  static void Release();

 private:
  static void Note(int signal);
  static volatile std::sig_atomic_t received_;
};

}  // namespace qv::platform
