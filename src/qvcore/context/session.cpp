#include "qvcore/context/session.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/write.hpp>
#include <exception>
#include <string>
#include <utility>

#include "common/log.h"

namespace qv {

session::session(boost::asio::ip::tcp::socket socket, std::shared_ptr<SessionCount> count,
                 std::chrono::steady_clock::duration idleTimeout)
    : socket_(std::move(socket)),
      idleTimer_(socket_.get_executor()),
      idleTimeout_(idleTimeout),
      count_(std::move(count)) {
  ++*count_;
}

session::~session() { --*count_; }

void session::DoRead(const ServerMessageCallback& callback) {
  ArmIdleTimer();
  socket_.async_read_some(boost::asio::buffer(buffer_),
                          [self = shared_from_this(), callback](
                              const boost::system::error_code& error, std::size_t count) {
                            self->HandleRead(error, count, callback);
                          });
}

void session::HandleRead(const boost::system::error_code& error, std::size_t count,
                         const ServerMessageCallback& callback) {
  if (error) return;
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
    callback(std::string(buffer_.data(), count));
  } catch (const std::exception& failure) {
    QV_LOG_ERROR("remote text not handled: {}", failure.what());
  } catch (...) {
    QV_LOG_ERROR("remote text not handled: unknown error");
  }
  if (!error) DoRead(callback);
}

// A silent client is closed, which ends its pending read. The wait holds the session weakly,
// so it never keeps a finished connection alive.
void session::ArmIdleTimer() {
  idleTimer_.expires_after(idleTimeout_);
  idleTimer_.async_wait([weak = weak_from_this()](const boost::system::error_code& error) {
    const auto self = weak.lock();
    if (error || !self) return;
    QV_LOG_INFO("remote connection closed after its idle time");
    boost::system::error_code ignored;
    self->socket_.close(ignored);
  });
}

}  // namespace qv
