#pragma once
// Posts work to the window thread: the one way the play timer, MIDI input, TCP listener and
// auto-layout threads reach windows and the song. The window layer installs one over its
// event queue; tests use a queue they drain themselves.

#include <functional>

namespace qv {

class IWindowDispatcher {
 public:
  virtual ~IWindowDispatcher() = default;
  // Queues task to run later on the window thread, in the order posted. Any thread; never
  // waits for the window thread, so a caller holding a lock cannot deadlock with it.
  virtual void Post(std::function<void()> task) = 0;
};

}  // namespace qv
