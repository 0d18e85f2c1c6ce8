/*
 * Merges ticks from one thread into single tasks on another: Deliver writes the atomics and posts
 * Run unless a task is already waiting.
 */
#include "qvcore/view/tickforwarder.h"

#include <utility>

#include "common/log.h"
#include "notifier/iwindowdispatcher.h"
#include "qvcore/view/markerarithmetic.h"

namespace qv {

std::shared_ptr<TickForwarder> TickForwarder::Make(gsl::not_null<IWindowDispatcher*> dispatcher,
                                                   Apply apply) {
  return std::shared_ptr<TickForwarder>(new TickForwarder(dispatcher, std::move(apply)));
}

TickForwarder::TickForwarder(IWindowDispatcher* dispatcher, Apply apply)
    : dispatcher_(dispatcher), apply_(std::move(apply)) {}

void TickForwarder::Deliver(const std::string& value, bool finished) {
  const auto tick = ParseTickText(value);
  if (!tick) {
    QV_LOG_WARN("play position \"{}\" is not a tick; the tracker stays", value);
    return;
  }
  latest_.store(*tick);
  // Only ever set here, so a plain tick arriving before the task runs cannot erase a finish.
  if (finished) finished_.store(true);
  if (!posted_.exchange(true)) {
    // The captured shared pointer keeps the forwarder alive until the task has run.
    dispatcher_->Post([self = shared_from_this()] { self->Run(); });
  }
}

void TickForwarder::Run() {
  // Cleared before latest_ is read, so a tick stored after that read posts a new task.
  posted_.store(false);
  const std::scoped_lock lock(mutex_);
  if (apply_) apply_(latest_.load(), finished_.exchange(false));
}

void TickForwarder::Close() {
  const std::scoped_lock lock(mutex_);
  apply_ = nullptr;
}

}  // namespace qv
