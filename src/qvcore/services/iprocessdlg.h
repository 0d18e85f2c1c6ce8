#pragma once
// A modeless "Processing..." box that long model work shows without a parent window. The
// window layer makes the real one; the core only sets its text and reports counts.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qv {

class IProcessDlg {
 public:
  virtual ~IProcessDlg() = default;

  // Replaces the text line ("Please wait..." at first).
  virtual void SetText(const std::string& text) = 0;
  // Posts the progress message (1060) with the two counts to the box.
  virtual void PostProgress(std::intptr_t wParam, std::intptr_t lParam) = 0;
  // Dispatches every window message waiting on this thread.
  virtual void PumpMessages() = 0;
  // True once the user pressed Cancel; a job checks it between its steps.
  [[nodiscard]] virtual bool IsCancelled() const { return false; }
};

// Makes and shows a box; empty where no window layer is present.
using ProcessDlgFactory = std::function<std::unique_ptr<IProcessDlg>()>;

}  // namespace qv
