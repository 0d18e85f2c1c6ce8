// Session: the program listening for remote control is closed through its menu while a client
// is still connected. It ends with code 0 and the client sees the connection closed. Built with
// sanitizers, this run is their check of the listener's shutdown: a report on standard error
// fails it.
#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "qvcore/context/remote/loopbackclient.h"
#include "session/sessiontest.h"

namespace qv::test {
namespace {

// A loopback port nothing listens on: the one the system gives a socket bound to port 0.
int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

using RemoteControlSession = SessionTest;

TEST_F(RemoteControlSession, ClosingWithAClientConnectedEndsTheProgramAndTheConnection) {
  const int port = FreeLoopbackPort();
  ASSERT_NE(port, 0);
  ASSERT_TRUE(StartUntilPainted({"--listenPort", std::to_string(port)})) << session.Where();
  ASSERT_TRUE(session.WaitForLog(std::regex(
      loglines::LogLinePattern(loglines::kListenerStarted, {std::to_string(port)}) + "\r?\n")))
      << session.Where();

  session.Step("connect a client, send refresh and read the echo");
  const LoopbackClient client(port);
  ASSERT_TRUE(client.Connected()) << session.Where();
  const std::string refresh = "refresh\r\n";
  const auto mark = session.LogMark();
  client.Send(refresh);
  EXPECT_EQ(client.Receive(refresh.size()), refresh);
  EXPECT_TRUE(session.WaitForLog(
      std::regex(loglines::LogLinePattern(loglines::kListenerReceived, {"refresh"})), 30s, mark))
      << session.Where();

  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0) << session.Where();
  session.Step("the client sees the connection closed");
  EXPECT_TRUE(client.ClosedByPeer()) << session.Where();
  const std::string errors = ReadFileBytes(session.Home() / "stderr.txt");
  EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("runtime error:"), std::string::npos) << errors;
}

}  // namespace
}  // namespace qv::test
