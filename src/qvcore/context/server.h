#pragma once
// The TCP listener: one worker thread runs every accept, read and write; each connection
// echoes what arrives and hands it, as one text, to the message callback. It binds the
// loopback address unless told another, serves a bounded number of connections at a time and
// closes those that send no command for too long (blank text is no command). A client that
// comes while every place is taken gets the place of the connection silent the longest.
//
//   auto server = MakeServer(5555, [](std::string text) { /* worker thread */ });
//   ...
//   server->Stop();
//   server->Join();

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "qvcore/context/iserver.h"

namespace qv {

class session;

struct ServerOptions {
  std::string address = "127.0.0.1";
  std::size_t maxSessions = 8;  // one more closes the connection silent the longest
  // A connection that sends no command for this long is closed.
  std::chrono::steady_clock::duration idleTimeout = std::chrono::seconds(10);
  // A connection that has begun a line and not ended it (a line end) within this is closed,
  // however slowly its bytes keep coming.
  std::chrono::steady_clock::duration lineTimeout = std::chrono::seconds(10);
};

// Open connections, counted by the sessions themselves.
using SessionCount = std::atomic<std::size_t>;

class Server final : public IServer {
 public:
  // Binds, listens and starts the worker; throws what binding throws (port in use, a bad
  // address) and std::system_error when the thread cannot start. Port 0 takes a free port.
  Server(int port, const ServerMessageCallback& callback, const ServerOptions& options = {});
  ~Server() override;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  void Stop() override;
  void Join() override;

  // The port listened on.
  [[nodiscard]] int Port() const { return port_; }
  [[nodiscard]] std::size_t OpenSessions() const { return *sessions_; }

 private:
  void Run();
  void StartAccept(const ServerMessageCallback& callback);
  void HandleAccept(const boost::system::error_code& error, boost::asio::ip::tcp::socket socket,
                    const ServerMessageCallback& callback);
  // Forgets ended connections; when every place is taken, closes the one silent the longest.
  void MakeRoom();

  boost::asio::io_context io_;
  std::thread worker_;
  std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor_;
  ServerOptions options_;
  std::shared_ptr<SessionCount> sessions_ = std::make_shared<SessionCount>(0);
  std::vector<std::weak_ptr<session>> served_;  // worker thread only
  int port_ = 0;
};

// The listener behind the interface the context keeps.
[[nodiscard]] std::unique_ptr<IServer> MakeServer(int port, const ServerMessageCallback& callback,
                                                  const ServerOptions& options = {});

}  // namespace qv
