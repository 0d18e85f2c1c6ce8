#pragma once
// Brings the play position to the window thread. "Play.Tick" and "Play.Finish" are notified
// on the play timer's thread; there Deliver only stores the latest tick and posts one task
// through the window-thread dispatcher, however many ticks arrive before it runs. The task
// applies the latest tick on the window thread, and nothing once the forwarder is closed.

#include <atomic>
#include <functional>
#include <gsl/pointers>
#include <memory>
#include <mutex>
#include <string>

#include "qvcore/foundation/types.h"

namespace qv {

class IWindowDispatcher;

class TickForwarder : public std::enable_shared_from_this<TickForwarder> {
 public:
  // Window thread: the tick, and whether playing finished with it.
  using Apply = std::function<void(Tick tick, bool finished)>;

  [[nodiscard]] static std::shared_ptr<TickForwarder> Make(
      gsl::not_null<IWindowDispatcher*> dispatcher, Apply apply);

  // Any thread. A value that is not a decimal tick is logged and changes nothing.
  void Deliver(const std::string& value, bool finished);
  // Window thread: later tasks do nothing.
  void Close();

 private:
  TickForwarder(IWindowDispatcher* dispatcher, Apply apply);
  void Run();

  IWindowDispatcher* dispatcher_;
  std::mutex mutex_;  // guards apply_ against Close
  Apply apply_;
  std::atomic<Tick> latest_{0};
  std::atomic<bool> finished_{false};
  std::atomic<bool> posted_{false};
};

}  // namespace qv
