#pragma once
// Holds the next program a process starts from its main thread before that program runs: the
// main thread then waits in the system call that starts it, as in a file call on a folder that
// does not answer, and the kernel wakes it for no signal it may take. A tracer process of its
// own watches the main thread's starts (ptrace) and keeps the started child stopped until this
// goes; then the child is ended.
//
//   HeldChildStart held(session.Pid());
//   session.Keys("F1");  // View Help: the program starts the document viewer
//   ASSERT_TRUE(held.WaitUntilHeld(30s));

#include <sys/types.h>

#include <chrono>

namespace qv::test {

class HeldChildStart {
 public:
  using Seconds = std::chrono::duration<double>;

  explicit HeldChildStart(pid_t process);
  ~HeldChildStart();
  HeldChildStart(const HeldChildStart&) = delete;
  HeldChildStart& operator=(const HeldChildStart&) = delete;

  // Whether the process is watched: false where the system lets no process trace another.
  [[nodiscard]] bool Watching() const { return watching_; }
  // Waits until the main thread waits for a held child; false at the limit.
  bool WaitUntilHeld(Seconds limit);

 private:
  // Waits for the tracer's next report: its letter, or 0 at the limit or when it has ended.
  char NextReport(Seconds limit) const;

  pid_t tracer_ = 0;
  int reports_ = -1;  // from the tracer
  int release_ = -1;  // closed to let the tracer end
  bool watching_ = false;
};

}  // namespace qv::test
