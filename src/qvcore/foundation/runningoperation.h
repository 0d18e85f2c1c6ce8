#pragma once
// What the window thread is doing that changes the song in several steps (Auto Layout,
// Compress/Expand, a merge, a file read, a save, an edit of a large selection). While one runs,
// a termination signal is not served by keeping the song at once: the operation stops at its
// next stop point and the user action guard undoes it whole, so the song is as it was before
// it began (unlike Auto Layout's Cancel, which keeps the steps done), or it finishes; then the
// song is kept. So a recovery copy never holds the song between two steps.
//
//   RunningOperation running("Auto Layout");
//   for (const auto& step : steps) {
//     RunningOperation::StopPoint();
//     step.Run();
//   }

#include <stdexcept>
#include <string>
#include <string_view>

namespace qv {

// Thrown at a stop point once a termination signal has come.
class StoppedBySignal : public std::runtime_error {
 public:
  StoppedBySignal(int signal, const std::string& operation);
  [[nodiscard]] int Signal() const { return signal_; }

 private:
  int signal_;
};

class RunningOperation {
 public:
  // Whether its stop points may stop it: putting a stopped operation's song back runs to its
  // end, and no stop point throws while it runs.
  enum class Stops : bool { AtStopPoints, Never };

  // Window thread. Operations nest; the outermost names what the program is doing.
  explicit RunningOperation(std::string_view what, Stops stops = Stops::AtStopPoints);
  ~RunningOperation();
  RunningOperation(const RunningOperation&) = delete;
  RunningOperation& operator=(const RunningOperation&) = delete;

  // Between two steps of an operation: throws StoppedBySignal once a termination signal has
  // come while an operation runs on this thread (and none that never stops). Cheap otherwise;
  // does nothing outside one (readers used by tools and tests).
  static void StopPoint();
  // Logs "signal N while <operation>: stopping it" the first time a signal meets a running
  // operation, whoever sees it first (a stop point, or the loop a progress box pumps).
  static void SayStopping(int signal);
  // Window thread: whether an operation runs, and which (empty when none).
  [[nodiscard]] static bool Running();
  [[nodiscard]] static std::string Current();
  // Any thread: the outermost operation of the thread that runs one, as Current names it
  // there (empty when none), for a thread that says what the window thread is doing.
  [[nodiscard]] static std::string CurrentOnAnyThread();

 private:
  Stops stops_;
};

}  // namespace qv
