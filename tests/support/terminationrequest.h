#pragma once
// A termination signal as the thread that waits for the signals notes it, requested by the test
// and forgotten when the test is done, so an operation running then stops at its next stop
// point.

#include <csignal>

#include "qvcore/foundation/terminationcheckpoint.h"

namespace qv::test {

class TerminationRequest {
 public:
  TerminationRequest() = default;
  ~TerminationRequest() { TerminationCheckpoint::ForgetRequest(); }
  TerminationRequest(const TerminationRequest&) = delete;
  TerminationRequest& operator=(const TerminationRequest&) = delete;

  static void Now(int signal = SIGTERM) { TerminationCheckpoint::Request(signal); }
};

}  // namespace qv::test
