#pragma once
// The auto-layout job: rewrites the selected music into conventional notation, step by step,
// inside the undo operation its caller opened.

#include <functional>
#include <string>

#include "qvcore/services/iprocessdlg.h"

namespace qv {

class IAutoLayout {
 public:
  using ProgressSink = std::function<void(const std::string&)>;

  virtual ~IAutoLayout() = default;

  // Runs the enabled steps on the calling (window) thread; always returns 0.
  virtual int Execute() = 0;
  // Every step text goes to the sink, in connection order.
  virtual void ConnectProgress(const ProgressSink& sink) = 0;
  // The box shown while the job runs: its text follows the steps, window messages are pumped
  // between steps and its Cancel stops the job before the next step.
  virtual void SetProgressBox(ProcessDlgFactory factory) = 0;
};

}  // namespace qv
