/*
 * Runs one connection as a chain of asynchronous steps: Start arms the idle timer and begins a
 * read, HandleRead restarts timers and begins the write, and HandleWrite calls the callback and
 * begins the next read. Each step starts the next only when it is done, so one buffer_ serves both
 * directions. The two timers run beside this chain and end it by closing the socket: the pending
 * operation then fails, its handler starts nothing more, and the last strong reference can go.
 */
#include "qvcore/context/session.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/write.hpp>
#include <exception>
#include <string>
#include <utility>

#include "common/log.h"
#include "qvcore/foundation/trim.h"

namespace qv {

// The timers take their executor from socket_, so socket_ must stay declared before them in the
// class.
session::session(boost::asio::ip::tcp::socket socket, std::shared_ptr<SessionCount> count,
                 const ServerOptions& options)
    : socket_(std::move(socket)),
      idleTimer_(socket_.get_executor()),
      lineTimer_(socket_.get_executor()),
      idleTimeout_(options.idleTimeout),
      lineTimeout_(options.lineTimeout),
      count_(std::move(count)) {
  ++*count_;
}

session::~session() { --*count_; }

void session::Start(const ServerMessageCallback& callback) {
  ArmIdleTimer();
  DoRead(callback);
}

void session::DoRead(const ServerMessageCallback& callback) {
  // The handler's strong reference keeps the session, and with it buffer_, alive while the read is
  // pending.
  socket_.async_read_some(boost::asio::buffer(buffer_),
                          [self = shared_from_this(), callback](
                              const boost::system::error_code& error, std::size_t count) {
                            self->HandleRead(error, count, callback);
                          });
}

void session::HandleRead(const boost::system::error_code& error, std::size_t count,
                         const ServerMessageCallback& callback) {
  if (error) return;
  const std::string_view received(buffer_.data(), count);
  // Blank lines keep no connection open: only a command restarts the idle time.
  if (received.find_first_not_of(io::kWhiteSpace) != std::string_view::npos) {
    lastCommand_ = std::chrono::steady_clock::now();
    ArmIdleTimer();
  }
  FollowLine(received);
  DoWrite(count, callback);
}

void session::DoWrite(std::size_t count, const ServerMessageCallback& callback) {
  boost::asio::async_write(socket_, boost::asio::buffer(buffer_.data(), count),
                           [self = shared_from_this(), count, callback](
                               const boost::system::error_code& error, std::size_t) {
                             self->HandleWrite(error, count, callback);
                           });
}

void session::HandleWrite(const boost::system::error_code& error, std::size_t count,
                          const ServerMessageCallback& callback) {
  // Whatever the callback does wrong stays here: the listener keeps serving.
  try {
    // The text is handed over even when the write failed. This must come before DoRead, which
    // overwrites buffer_.
    callback(std::string(buffer_.data(), count));
  } catch (const std::exception& failure) {
    QV_LOG_ERROR("remote text not handled: {}", failure.what());
  } catch (...) {
    QV_LOG_ERROR("remote text not handled: unknown error");
  }
  if (!error) DoRead(callback);
}

// A client without a command is closed, which ends its pending read.
void session::ArmIdleTimer() {
  idleTimer_.expires_after(idleTimeout_);
  CloseWhenDue(idleTimer_, "its idle time");
}

void session::Close() {
  boost::system::error_code ignored;
  socket_.close(ignored);
}

void session::FollowLine(std::string_view received) {
  const std::size_t lastEnd = received.rfind('\n');
  if (lastEnd == received.size() - 1) {
    lineOpen_ = false;
    lineTimer_.cancel();
    return;
  }
  // A line already open keeps its deadline: a slow sender does not move it.
  if (lineOpen_ && lastEnd == std::string_view::npos) return;
  // Reached when the open line is a new one: with "ab" pending, receiving "c\nde" ends that line
  // and gives "de" a full line time of its own.
  lineOpen_ = true;
  lineTimer_.expires_after(lineTimeout_);
  CloseWhenDue(lineTimer_, "a line left unfinished");
}

void session::CloseWhenDue(boost::asio::steady_timer& timer, const char* why) {
  timer.async_wait([weak = weak_from_this(), why](const boost::system::error_code& error) {
    const auto self = weak.lock();
    // A wait ended by expires_after or cancel arrives here with an error and must not close the
    // connection.
    if (error || !self) return;
    QV_LOG_INFO("remote connection closed after {}", why);
    self->Close();
  });
}

}  // namespace qv
