#pragma once
// The modal loops of the window thread seen from outside them: whether one runs, a way to end
// every one (the toolkit's own dialogs and native ones such as message boxes, file choosers and
// the print dialog), and a latch that answers every dialog opened later with Cancel at once.
// Used to end the program in order when it is told to stop while a dialog is up.
// Window thread only.

#include <memory>

namespace qv::ui {

class ModalLoops {
 public:
  ModalLoops();
  ~ModalLoops();
  ModalLoops(const ModalLoops&) = delete;
  ModalLoops& operator=(const ModalLoops&) = delete;

  // True while the caller runs inside a loop nested in the main loop (a dialog's, a yield's), or
  // inside any loop before the main loop runs.
  [[nodiscard]] static bool Nested();
  // Asks every open modal dialog to end as if cancelled; each loop returns once the code below
  // it has run.
  static void CancelOpenDialogs();
  // From now on every modal dialog returns Cancel without showing.
  void RefuseNewDialogs();

 private:
  class Refusal;
  std::unique_ptr<Refusal> refusal_;  // made when new dialogs are first refused
};

}  // namespace qv::ui
