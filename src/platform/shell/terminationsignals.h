#pragma once
// SIGTERM, SIGHUP and SIGINT (logout, shutdown, a closed terminal, Ctrl+C) taken by a thread of
// their own instead of ending the program at once, so the window thread can keep an edited song
// before it exits. The signals are blocked in every thread, and the one thread that serves them
// waits for them: the kernel never hands one to a thread that cannot take it (a window thread
// stuck in a file call that does not return). The window thread asks for the signal noted.
//
//   int main() { TerminationSignals::Block(); ... }       // before any thread is started
//   std::jthread serving([] { Serve(TerminationSignals::WaitForSignal()); });

#include <csignal>

namespace qv::platform {

class TerminationSignals {
 public:
  // Blocks the signals in the calling thread, and so in every thread it starts from then on:
  // main calls it before any thread is started. Any thread, any number of times.
  static void Block();
  // The calling thread's signal mask without the termination signals: what a program started
  // from here is given, so that it ends on them as usual.
  [[nodiscard]] static sigset_t MaskForChildren();
  // The number of the first termination signal received; 0 while none has come. Any thread.
  [[nodiscard]] static int Received();
  // Blocks until a termination signal has come (its number, noted for Received and for the
  // window thread's checkpoints) or Release is called (0). The one thread that serves the
  // signals, started after Block.
  [[nodiscard]] static int WaitForSignal();
  // Lets a thread blocked in WaitForSignal return, or the next call return at once. Any thread.
  static void Release();

 private:
  static void Note(int signal);
};

}  // namespace qv::platform
