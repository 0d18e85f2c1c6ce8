#pragma once
// A blocking TCP client on 127.0.0.1 for the listener's tests; every wait ends after a time
// limit, so a listener that does not answer fails the test instead of hanging it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace qv::test {

class LoopbackClient {
 public:
  explicit LoopbackClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    timeval limit{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~LoopbackClient() { Close(); }
  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  [[nodiscard]] bool Connected() const { return connected_; }
  void Send(const std::string& text) const {
    (void)::send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
  }
  // Reads until count bytes came, the peer closed or the time limit passed.
  [[nodiscard]] std::string Receive(std::size_t count) const {
    std::string received;
    std::vector<char> buffer(4096);
    while (received.size() < count) {
      const auto n = ::recv(fd_, buffer.data(), buffer.size(), 0);
      if (n <= 0) break;
      received.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return received;
  }
  // True when the peer closed the connection within the time limit.
  [[nodiscard]] bool ClosedByPeer() const {
    char byte = 0;
    return ::recv(fd_, &byte, 1, 0) == 0;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  bool connected_ = false;
};

// Collects the texts a listener hands over, from its thread; waits with a time limit.
class TextInbox {
 public:
  void Add(std::string text) {
    const std::scoped_lock lock(mutex_);
    texts_.push_back(std::move(text));
    changed_.notify_all();
  }
  // The texts once their joined length reaches length, or what came within the time limit.
  [[nodiscard]] std::vector<std::string> WaitForLength(std::size_t length) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(5), [&] { return JoinedLength() >= length; });
    return texts_;
  }
  [[nodiscard]] std::vector<std::string> Texts() {
    const std::scoped_lock lock(mutex_);
    return texts_;
  }

 private:
  [[nodiscard]] std::size_t JoinedLength() const {
    std::size_t length = 0;
    for (const auto& text : texts_) length += text.size();
    return length;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> texts_;
};

}  // namespace qv::test
