#include "qvcore/foundation/runningoperation.h"

#include <fmt/format.h>

#include <vector>

#include "qvcore/foundation/terminationcheckpoint.h"

namespace qv {

namespace {

// The operations running on this thread, outermost first.
std::vector<std::string>& Operations() {
  thread_local std::vector<std::string> operations;
  return operations;
}

}  // namespace

StoppedBySignal::StoppedBySignal(int signal, const std::string& operation)
    : std::runtime_error(fmt::format("{} stopped by signal {}", operation, signal)),
      signal_(signal) {}

RunningOperation::RunningOperation(std::string_view what) { Operations().emplace_back(what); }

RunningOperation::~RunningOperation() { Operations().pop_back(); }

void RunningOperation::StopPoint() {
  const int signal = TerminationCheckpoint::Requested();
  if (signal > 0 && Running()) [[unlikely]]
    throw StoppedBySignal(signal, Current());
}

bool RunningOperation::Running() { return !Operations().empty(); }

std::string RunningOperation::Current() { return Running() ? Operations().front() : std::string(); }

}  // namespace qv
