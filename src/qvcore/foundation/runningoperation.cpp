/*
 * Each thread keeps a stack of operation names, pushed on construction and popped on destruction,
 * and a count of the entries that must not be stopped. StopPoint turns a pending termination
 * signal into an exception thrown through the running work, unless that count is above zero. A
 * copy of the outermost name behind a mutex lets other threads read it.
 */
#include "qvcore/foundation/runningoperation.h"

#include <fmt/format.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "common/log.h"
#include "common/loglines.h"
#include "qvcore/foundation/terminationcheckpoint.h"

namespace qv {

namespace {

// The operations running on this thread, outermost first.
std::vector<std::string>& Operations() {
  thread_local std::vector<std::string> operations;
  return operations;
}

// How many of them never stop.
int& Unstoppable() {
  thread_local int count = 0;
  return count;
}

// The outermost operation, for other threads to read.
struct Published {
  std::mutex mutex;
  std::string outermost;
};

Published& Outermost() {
  static Published published;
  return published;
}

void Publish(std::string_view what) {
  Published& published = Outermost();
  const std::scoped_lock lock(published.mutex);
  published.outermost = what;
}

}  // namespace

StoppedBySignal::StoppedBySignal(int signal, const std::string& operation)
    : std::runtime_error(fmt::format("{} stopped by signal {}", operation, signal)),
      signal_(signal) {}

RunningOperation::RunningOperation(std::string_view what, Stops stops) : stops_(stops) {
  if (Operations().empty()) Publish(what);
  Operations().emplace_back(what);
  if (stops_ == Stops::Never) ++Unstoppable();
}

RunningOperation::~RunningOperation() {
  if (stops_ == Stops::Never) --Unstoppable();
  // Removes the newest name, whichever object is dying, so operations must end in reverse order of
  // their start and on the thread that began them.
  Operations().pop_back();
  if (Operations().empty()) Publish({});
}

void RunningOperation::StopPoint() {
  const int signal = TerminationCheckpoint::Requested();
  if (signal > 0 && Running() && Unstoppable() == 0) [[unlikely]] {
    SayStopping(signal);
    throw StoppedBySignal(signal, Current());
  }
}

void RunningOperation::SayStopping(int signal) {
  static std::atomic<bool> told = false;
  // The exchange lets one caller through for the whole run of the program; the flag is not reset
  // for later operations.
  if (!told.exchange(true)) QV_LOG_ERROR(loglines::kStoppingOperation, signal, Current());
}

bool RunningOperation::Running() { return !Operations().empty(); }

std::string RunningOperation::Current() { return Running() ? Operations().front() : std::string(); }

std::string RunningOperation::CurrentOnAnyThread() {
  Published& published = Outermost();
  const std::scoped_lock lock(published.mutex);
  return published.outermost;
}

}  // namespace qv
