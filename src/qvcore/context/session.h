#pragma once
// One accepted connection of the listener: read up to 1024 bytes, write them back whole, then
// hand them to the callback, and again, until the peer leaves, an error ends it, it sends no
// command (text that is not all blanks) within the idle time, it leaves a line unfinished past
// the line time, or the listener closes it. It lives as long as one of its pending operations
// holds it.
// Worker thread only.

#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string_view>

#include "qvcore/context/server.h"

namespace qv {

class session : public std::enable_shared_from_this<session> {
 public:
  static constexpr std::size_t kBufferSize = 1024;

  // Counts itself in count while it lives.
  session(boost::asio::ip::tcp::socket socket, std::shared_ptr<SessionCount> count,
          const ServerOptions& options);
  ~session();
  session(const session&) = delete;
  session& operator=(const session&) = delete;

  // Serves the connection; the idle time runs from here. Called once the session is shared,
  // as its waits hold it weakly.
  void Start(const ServerMessageCallback& callback);
  // When it last received a command; its start until then.
  [[nodiscard]] std::chrono::steady_clock::time_point LastCommand() const { return lastCommand_; }
  [[nodiscard]] bool IsOpen() const { return socket_.is_open(); }
  // Closes the connection, which ends its pending operation.
  void Close();

 private:
  void DoRead(const ServerMessageCallback& callback);
  void HandleRead(const boost::system::error_code& error, std::size_t count,
                  const ServerMessageCallback& callback);
  void DoWrite(std::size_t count, const ServerMessageCallback& callback);
  void HandleWrite(const boost::system::error_code& error, std::size_t count,
                   const ServerMessageCallback& callback);
  void ArmIdleTimer();
  // Starts the line time when the bytes just read leave a line open, stops it when they end
  // every line they began.
  void FollowLine(std::string_view received);
  // Closes the connection when the timer runs out; the wait holds the session weakly.
  void CloseWhenDue(boost::asio::steady_timer& timer, const char* why);

  boost::asio::ip::tcp::socket socket_;
  std::array<char, kBufferSize> buffer_{};
  boost::asio::steady_timer idleTimer_;
  boost::asio::steady_timer lineTimer_;
  std::chrono::steady_clock::duration idleTimeout_;
  std::chrono::steady_clock::duration lineTimeout_;
  bool lineOpen_ = false;
  std::chrono::steady_clock::time_point lastCommand_ = std::chrono::steady_clock::now();
  std::shared_ptr<SessionCount> count_;
};

}  // namespace qv
