/*
 * Runs the listener on real loopback sockets: a client sends bytes, reads their echo, and the
 * callback puts the same text into an inbox the test waits on. The fixture owns one server, which
 * has to be stopped before it is joined and may be joined only once. Further tests shorten the
 * time limits or the number of places to see which connections are closed. The last group goes
 * through QVContext, which starts and ends a listener of its own.
 */
#include "qvcore/context/server.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "loopbackclient.h"
#include "qvcore/context/qvcontext.h"
#include "support/logcapture.h"

namespace qv {
namespace {

using test::LoopbackClient;
using test::TextInbox;

// An IPv4 address of this machine other than the loopback one, when it has one.
std::optional<in_addr> OtherLocalAddress() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return std::nullopt;
  std::optional<in_addr> found;
  for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
    // An interface may have no address at all, and the cast below is valid for IPv4 entries only.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    const in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
    // The top byte in host order covers the whole 127.x.x.x range, not just 127.0.0.1.
    if (ntohl(address.s_addr) >> 24U != 127U) found = address;
  }
  ::freeifaddrs(list);
  return found;
}

bool Reachable(in_addr address, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(static_cast<std::uint16_t>(port));
  target.sin_addr = address;
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
  ::close(fd);
  return connected;
}

class ServerTest : public ::testing::Test {
 protected:
  // Port 0 lets the system choose a free port; tests read the chosen one from server->Port().
  void Start(ServerOptions options = {}) {
    server = std::make_unique<Server>(
        0, [this](std::string text) { inbox.Add(std::move(text)); }, options);
  }
  // Joins the server, so a test that has already joined it must reset the pointer first, or the
  // second Join would throw here.
  void TearDown() override {
    if (!server) return;
    server->Stop();
    server->Join();
  }

  // Declared before server and so destroyed after it, because the server's callback writes into
  // it.
  TextInbox inbox;
  std::unique_ptr<Server> server;
};

TEST_F(ServerTest, EchoesTheBytesAndThenHandsThemOver) {
  Start();
  LoopbackClient client(server->Port());
  ASSERT_TRUE(client.Connected());
  client.Send("refresh\r\n");
  EXPECT_EQ(client.Receive(9), "refresh\r\n");
  EXPECT_EQ(inbox.WaitForLength(9), std::vector<std::string>{"refresh\r\n"});
}

// 1500 bytes exceed the largest piece of 1024, so at least two texts arrive; only their joined
// content is fixed, not where they are cut.
TEST_F(ServerTest, ALongTextIsEchoedWholeAndArrivesInPieces) {
  Start();
  LoopbackClient client(server->Port());
  std::string text(1500, 'x');
  // A repeating alphabet instead of equal letters, so that swapped or lost pieces show up in the
  // comparison.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  client.Send(text);
  EXPECT_EQ(client.Receive(text.size()), text);
  const auto texts = inbox.WaitForLength(text.size());
  ASSERT_GE(texts.size(), 2U);
  EXPECT_LE(texts.front().size(), 1024U);
  EXPECT_EQ(std::accumulate(texts.begin(), texts.end(), std::string()), text);
}

TEST_F(ServerTest, ListensOnTheLoopbackAddressUnlessAnotherIsNamed) {
  const auto other = OtherLocalAddress();
  if (!other) GTEST_SKIP() << "this machine has no address but the loopback one";
  Start();
  EXPECT_TRUE(LoopbackClient(server->Port()).Connected());
  EXPECT_FALSE(Reachable(*other, server->Port()));
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &*other, text, sizeof text);
  // This server is not the fixture's, so the test has to stop and join it itself.
  Server named(0, [](std::string) {}, {text, 8, std::chrono::minutes(1)});
  EXPECT_TRUE(Reachable(*other, named.Port()));
  named.Stop();
  named.Join();
}

// The second client is answered while the first is connected and silent; a listener serving one
// connection at a time would leave it waiting. The 22 characters are 15 of one command and 7 of
// the other.
TEST_F(ServerTest, TwoClientsAreServedIndependently) {
  Start();
  LoopbackClient first(server->Port());
  LoopbackClient second(server->Port());
  second.Send("fliptickdisplay");
  EXPECT_EQ(second.Receive(15), "fliptickdisplay");
  first.Send("refresh");
  EXPECT_EQ(first.Receive(7), "refresh");
  EXPECT_EQ(inbox.WaitForLength(22).size(), 2U);
}

// The client closes without reading its echo, and the text must reach the callback all the same.
TEST_F(ServerTest, ATextIsDeliveredWhenTheClientLeavesAtOnce) {
  Start();
  {
    LoopbackClient client(server->Port());
    client.Send("refresh");
  }
  EXPECT_EQ(inbox.WaitForLength(7), std::vector<std::string>{"refresh"});
}

TEST_F(ServerTest, ACallbackThatThrowsLeavesTheListenerServing) {
  // Atomic because the callback counts on the listener's thread while the test reads here.
  std::atomic<int> calls = 0;
  server = std::make_unique<Server>(0, [&](std::string text) {
    // Counted before the text is added, so once the inbox holds all six characters the count is
    // already 2.
    ++calls;
    inbox.Add(text);
    throw std::runtime_error("handler failed");
  });
  LoopbackClient client(server->Port());
  client.Send("one");
  EXPECT_EQ(client.Receive(3), "one");
  (void)inbox.WaitForLength(3);
  client.Send("two");
  EXPECT_EQ(client.Receive(3), "two");
  EXPECT_EQ(inbox.WaitForLength(6).size(), 2U);
  EXPECT_EQ(calls, 2);
}

// The 100 ms limit is far below the client's own 5 s receive limit, so the end of the connection
// is seen as a close and not as a time-out.
TEST_F(ServerTest, ClosesAConnectionThatStaysSilent) {
  Start({"127.0.0.1", 8, std::chrono::milliseconds(100)});
  LoopbackClient client(server->Port());
  client.Send("x");
  ASSERT_EQ(client.Receive(1), "x");
  EXPECT_TRUE(client.ClosedByPeer());
}

// Eight connections that sent nothing kept every other client out: a client that comes while
// every place is taken gets the place of the connection silent the longest.
class IdleClientTest : public ServerTest {};

// Two places and a silence limit of one minute: a connection closed during this test lost its
// place to the newcomer and did not run out of time.
TEST_F(IdleClientTest, ANewClientTakesThePlaceOfTheConnectionSilentTheLongest) {
  Start({"127.0.0.1", 2, std::chrono::minutes(1)});
  LoopbackClient silent(server->Port());
  ASSERT_TRUE(silent.Connected());
  // A connect can succeed before the listener has taken the connection in. Waiting up to 1 s for
  // the session makes sure that silent is the older of the two.
  for (int i = 0; i < 100 && server->OpenSessions() != 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  LoopbackClient busy(server->Port());
  busy.Send("a");
  ASSERT_EQ(busy.Receive(1), "a");
  LoopbackClient late(server->Port());
  late.Send("b");
  EXPECT_EQ(late.Receive(1), "b") << "the late client was not served";
  EXPECT_TRUE(silent.ClosedByPeer());
  busy.Send("c");
  EXPECT_EQ(busy.Receive(1), "c") << "a client that sent a command lost its place";
  EXPECT_LE(server->OpenSessions(), 2U);
}

// Both clients send about every 50 ms under a 300 ms silence limit. Blank lines are echoed but do
// not count as activity, so that connection must end within the 40 rounds, while commands keep the
// other one open.
TEST_F(IdleClientTest, BlankLinesDoNotKeepAConnectionAndCommandsDo) {
  Start({"127.0.0.1", 8, std::chrono::milliseconds(300)});
  LoopbackClient blank(server->Port());
  LoopbackClient commanding(server->Port());
  bool blankClosed = false;
  bool commandingClosed = false;
  for (int tick = 0; tick < 40 && !blankClosed; ++tick) {
    blank.Send(" \r\n");
    // Receive returns less than was asked for when the connection is closed, so an incomplete echo
    // is the sign of closing.
    blankClosed = blank.Receive(3) != " \r\n";
    commanding.Send("refresh\n");
    commandingClosed |= commanding.Receive(8) != "refresh\n";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(blankClosed) << "a blank line every 50 ms held the connection for 2 s";
  EXPECT_FALSE(commandingClosed);
}

// Eight clients sending a byte a second held every place for as long as they liked: a line
// not finished within the line time closes its connection, however the bytes trickle in.
class SlowClientTest : public ServerTest {};

// The silence limit is a minute here, so only the 300 ms line time can close slow. Its bytes never
// include a line feed, whereas steady ends its line in each round.
TEST_F(SlowClientTest, ALineLeftUnfinishedClosesTheConnectionAndFinishedLinesKeepIt) {
  Start({"127.0.0.1", 8, std::chrono::minutes(1), std::chrono::milliseconds(300)});
  LoopbackClient slow(server->Port());
  LoopbackClient steady(server->Port());
  bool slowClosed = false;
  bool steadyClosed = false;
  for (int tick = 0; tick < 40 && !slowClosed; ++tick) {
    slow.Send("a");
    slowClosed = slow.Receive(1) != "a";
    steady.Send("refresh\n");
    steadyClosed |= steady.Receive(8) != "refresh\n";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(slowClosed) << "a byte every 50 ms kept an unfinished line open for 2 s";
  EXPECT_FALSE(steadyClosed);
}

TEST_F(ServerTest, AfterStopNothingIsAcceptedOrHandedOver) {
  Start();
  const int port = server->Port();
  LoopbackClient early(port);
  server->Stop();
  server->Join();
  early.Send("refresh");
  LoopbackClient late(port);
  late.Send("refresh");
  // Nothing can be waited for when nothing should come, so a fixed pause gives a wrongly accepted
  // text time to arrive.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(inbox.Texts().empty());
  // The port has to refuse connections once the server is destroyed; the empty pointer also keeps
  // TearDown from joining again.
  server.reset();
  EXPECT_FALSE(LoopbackClient(port).Connected());
}

TEST_F(ServerTest, JoiningTwiceIsAnError) {
  Start();
  server->Stop();
  server->Join();
  EXPECT_THROW(server->Join(), std::system_error);
  // Without this, TearDown would call Join once more and throw.
  server.reset();
}

TEST_F(ServerTest, ABadAddressOrABusyPortThrows) {
  EXPECT_ANY_THROW(Server(0, [](std::string) {}, {"not an address", 8, std::chrono::minutes(1)}));
  Start();
  EXPECT_ANY_THROW(Server(server->Port(), [](std::string) {}));
}

// The Server constructor throws on a busy port, but StartServer must turn that into a log entry
// and return, leaving the context without a listener.
TEST(ContextListenerTest, ABusyPortIsLoggedAndStartUpGoesOn) {
  Server holder(0, [](std::string) {});
  QVContext context;
  test::LogCapture log;
  context.StartServer(holder.Port(), [](std::string) {});
  EXPECT_FALSE(context.IsListening());
  EXPECT_TRUE(log.Contains(fmt::format("attempting to start listener on port {}", holder.Port())));
  holder.Stop();
  holder.Join();
}

TEST(ContextListenerTest, StopsTheListenerOnceAndKeepsIt) {
  QVContext context;
  TextInbox inbox;
  int port = 0;
  {
    // Has the system pick a free port and releases it again, so the test knows the number for both
    // StartServer and its client.
    Server probe(0, [](std::string) {});
    port = probe.Port();
    probe.Stop();
    probe.Join();
  }
  // The port just freed: the context's listener takes it.
  context.StartServer(port, [&inbox](std::string text) { inbox.Add(std::move(text)); });
  ASSERT_TRUE(context.IsListening());
  {
    LoopbackClient client(port);
    client.Send("refresh");
    EXPECT_EQ(client.Receive(7), "refresh");
  }
  // Captures from here on, so the entry found below comes from stopping.
  test::LogCapture log;
  context.StopServer();
  // The second call must do no harm, although joining a Server twice throws.
  context.StopServer();
  EXPECT_FALSE(context.IsListening());
  EXPECT_TRUE(log.Contains("listener stopped"));
}

TEST(ContextListenerTest, GoingAwayWithAClientConnectedClosesItsConnection) {
  // Declared before the context, so the inbox outlives the listener that writes to it.
  TextInbox inbox;
  auto context = std::make_unique<QVContext>();
  int port = 0;
  {
    Server probe(0, [](std::string) {});
    port = probe.Port();
    probe.Stop();
    probe.Join();
  }
  context->StartServer(port, [&inbox](std::string text) { inbox.Add(std::move(text)); });
  ASSERT_TRUE(context->IsListening());
  LoopbackClient client(port);
  client.Send("refresh");
  ASSERT_EQ(client.Receive(7), "refresh");
  // The text is handed over after its echo is written: wait for it before going away.
  ASSERT_EQ(inbox.WaitForLength(7).size(), 1U);
  // StopServer is not called: destroying the context must itself end the listener and close the
  // open connection.
  context.reset();
  EXPECT_TRUE(client.ClosedByPeer());
  EXPECT_EQ(inbox.Texts().size(), 1U);
}

}  // namespace
}  // namespace qv
