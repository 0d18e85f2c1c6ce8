/*
 * Accepts TCP connections and gives each its own session, all driven by one io_context that the
 * worker thread runs. The accepts form a chain: each HandleAccept queues the next one and passes
 * the message callback along. Stop only ends the loop, and Join then waits for the thread.
 */
#include "qvcore/context/server.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/socket_base.hpp>
#include <exception>
#include <utility>

#include "common/log.h"
#include "qvcore/context/session.h"

namespace qv {

using boost::asio::ip::tcp;

Server::Server(int port, const ServerMessageCallback& callback, const ServerOptions& options)
    : options_(options) {
  const tcp::endpoint endpoint(boost::asio::ip::make_address(options_.address),
                               static_cast<unsigned short>(port));
  acceptor_ = std::make_unique<tcp::acceptor>(io_);
  acceptor_->open(endpoint.protocol());
  // Has to come between open and bind to affect the binding.
  acceptor_->set_option(tcp::acceptor::reuse_address(true));
  acceptor_->bind(endpoint);
  acceptor_->listen(boost::asio::socket_base::max_listen_connections);
  // Read back from the socket, because with port 0 the endpoint above does not hold the port
  // chosen.
  port_ = acceptor_->local_endpoint().port();
  // Queued before the thread starts, since run() returns at once when it has no work.
  StartAccept(callback);
  worker_ = std::thread([this] { Run(); });
}

Server::~Server() {
  // A server whose owner forgot to stop it still never leaves a running thread behind.
  if (worker_.joinable()) {
    io_.stop();
    worker_.join();
  }
}

void Server::Stop() { io_.stop(); }

void Server::Join() { worker_.join(); }

void Server::Run() {
  for (;;) {
    try {
      // An exception from a handler leaves run(), and the loop enters it again. A normal return
      // means stopped or out of work.
      io_.run();
      return;
    } catch (const std::exception& failure) {
      QV_LOG_ERROR("listener: {}", failure.what());
    } catch (...) {
      QV_LOG_ERROR("listener: unknown error");
    }
  }
}

void Server::StartAccept(const ServerMessageCallback& callback) {
  acceptor_->async_accept(
      [this, callback](const boost::system::error_code& error, tcp::socket socket) {
        HandleAccept(error, std::move(socket), callback);
      });
}

void Server::HandleAccept(const boost::system::error_code& error, tcp::socket socket,
                          const ServerMessageCallback& callback) {
  if (!error) {
    MakeRoom();
    auto served = std::make_shared<session>(std::move(socket), sessions_, options_);
    served_.push_back(served);
    served->Start(callback);
  }
  StartAccept(callback);
}

void Server::MakeRoom() {
  // The unchecked lock() calls below rely on this pass having dropped the expired entries.
  std::erase_if(served_, [](const std::weak_ptr<session>& served) {
    const auto open = served.lock();
    return !open || !open->IsOpen();
  });
  if (served_.size() < options_.maxSessions) return;
  // The earliest LastCommand wins, and on a tie the connection accepted first. With a limit of 8
  // and 8 open, 7 remain for the newcomer to join.
  const auto quietest = std::ranges::min_element(
      served_, {},
      [](const std::weak_ptr<session>& served) { return served.lock()->LastCommand(); });
  QV_LOG_WARN("remote connection closed to make room: {} connections are open",
              options_.maxSessions);
  quietest->lock()->Close();
  served_.erase(quietest);
}

std::unique_ptr<IServer> MakeServer(int port, const ServerMessageCallback& callback,
                                    const ServerOptions& options) {
  return std::make_unique<Server>(port, callback, options);
}

}  // namespace qv
