#pragma once
// The TCP listener as the context holds it: started when made, then stopped and joined on the
// window thread before it is destroyed.

#include <functional>
#include <string>

namespace qv {

// Receives each chunk a client sent, on the listener's worker thread, after its echo.
using ServerMessageCallback = std::function<void(std::string)>;

class IServer {
 public:
  virtual ~IServer() = default;
  // Ends the worker's loop: pending operations are dropped, no callback follows.
  virtual void Stop() = 0;
  // Waits for the worker thread; std::system_error when it is not joinable or called on it.
  virtual void Join() = 0;
};

}  // namespace qv
