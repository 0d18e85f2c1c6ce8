/*
 * Remote texts are parsed into small numbered messages, posted through the dispatcher and then
 * delivered as frame commands or as a published play position. Parsing may happen on the
 * listener's thread; nothing reaches the receiver until RunPending is called on the window's
 * thread. The tests take the stages separately first, with the fixture's receiver collecting
 * messages, and then run the whole path over a socket.
 */
#include "qvcore/frame/remotemessageparser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "qvcore/context/remote/loopbackclient.h"
#include "qvcore/context/server.h"
#include "support/logcapture.h"
#include "transportfixture.h"

namespace qv::test {
namespace {

class RemoteMessageParserTest : public TransportFixture {
 protected:
  RemoteMessageParserTest() {
    connection =
        parser.Connect([this](const RemoteMessage& message) { received.push_back(message); });
  }
  // What the texts post, once the window thread has run.
  std::vector<RemoteMessage> Parse(const std::string& text) {
    received.clear();
    parser.MessageParser(text);
    dispatcher.RunPending();
    return received;
  }

  RemoteMessageParser parser{&dispatcher};
  std::vector<RemoteMessage> received;
  // Declared last so that it is destroyed first: the receiver is cut off before the vector it
  // fills and the parser go away.
  boost::signals2::scoped_connection connection;
};

TEST_F(RemoteMessageParserTest, PostsOneCheckedMessagePerCommand) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<RemoteMessage> posted;
  };
  // 273 marks a command, with its number second, and 1077 a play position. A position may have a
  // blank or sign in front and letters behind, so "480abc" gives 480, but 2147483648 is one past
  // the largest int and posts nothing.
  const std::vector<Row> rows = {
      {"refresh", "refresh\r\n", {{273, 662}}},
      {"flip", "fliptickdisplay\n", {{273, 32827}}},
      {"tick", "setplaytick:960", {{1077, 960}}},
      {"negative tick", "setplaytick:-5\r\n", {{1077, -5}}},
      {"tick then letters", "setplaytick:480abc", {{1077, 480}}},
      {"blank before tick", "setplaytick: 12", {{1077, 12}}},
      {"plus sign", "setplaytick:+7", {{1077, 7}}},
      {"largest int", "setplaytick:2147483647", {{1077, 2147483647}}},
      {"letters", "setplaytick:abc", {}},
      {"beyond int", "setplaytick:2147483648", {}},
      {"far below int", "setplaytick:-99999999999999999999", {}},
      {"two signs", "setplaytick:+-3", {}},
      {"json window command", R"({"command":"WM_COMMAND","wParam":57601})", {}},
      {"not json", "please quit", {}},
      {"prefix alone", "setplaytick:", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Parse(row.text), row.posted);
  }
}

TEST_F(RemoteMessageParserTest, LogsEachTextAndEachRefusal) {
  LogCapture log;
  (void)Parse("bogus");
  (void)Parse("setplaytick:abc");
  (void)Parse("setplaytick:99999999999");
  (void)Parse(R"({"command":"WM_COMMAND"})");
  EXPECT_TRUE(log.Contains("parse_error.101"));
  EXPECT_TRUE(log.Contains("while parsing bogus"));
  EXPECT_TRUE(log.Contains("listener received bogus"));
  EXPECT_TRUE(log.Contains("remote play position abc is not a number in range: Invalid argument"));
  EXPECT_TRUE(log.Contains(
      "remote play position 99999999999 is not a number in range: Numerical result out of range"));
  EXPECT_TRUE(log.Contains("remote window command without a command number ignored"));
}

TEST_F(RemoteMessageParserTest, NothingArrivesAfterTheReceiverLeft) {
  parser.MessageParser("refresh");
  // The message is already queued at this point, so the connection has to count at delivery and
  // not at posting.
  connection.disconnect();
  dispatcher.RunPending();
  EXPECT_TRUE(received.empty());
}

TEST_F(RemoteMessageParserTest, DeliveredMessagesRunTheCommandOrPublishThePosition) {
  auto commands = MakeCommands();
  RemoteMessageParser::Deliver({273, 662}, *commands);
  EXPECT_TRUE(displayList.needsRebuild);
  RemoteMessageParser::Deliver({273, 32827}, *commands);
  EXPECT_FALSE(flags->showBarBeatTick);
  // Drops whatever the two commands published, leaving the position's topic alone to compare.
  notifier.topics.clear();
  RemoteMessageParser::Deliver({1077, -5}, *commands);
  EXPECT_EQ(notifier.topics,
            (std::vector<std::pair<std::string, std::string>>{{"Play.Tick", "-5"}}));
  EXPECT_TRUE(messageBox.shown.empty());
}

// The whole path over a real socket: the listener's thread parses and posts, the test's
// thread, standing in for the window thread, runs the command.
TEST_F(RemoteMessageParserTest, TextsFromTheNetworkReachTheFrameOnItsThread) {
  auto commands = MakeCommands();
  // Assigning a new connection disconnects the fixture's collecting receiver, so messages now go
  // to Deliver.
  connection = parser.Connect(
      [&](const RemoteMessage& message) { RemoteMessageParser::Deliver(message, *commands); });
  // Port 0 lets the system pick a free port, which the client then asks the server for.
  Server server(0, [this](std::string text) { parser.MessageParser(text); });
  LoopbackClient client(server.Port());
  notifier.topics.clear();
  for (const std::string text : {"setplaytick:abc", "setplaytick:960", "setplaytick:-5"}) {
    client.Send(text);
    // Waiting for the echo before the next text keeps the texts apart and in order.
    ASSERT_EQ(client.Receive(text.size()), text);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // An echo does not prove that the message was posted, so the queue is run repeatedly for up to
  // five seconds. Two topics are enough, since "abc" posts nothing.
  while (notifier.topics.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    dispatcher.RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(notifier.topics, (std::vector<std::pair<std::string, std::string>>{
                                 {"Play.Tick", "960"}, {"Play.Tick", "-5"}}));
  // The listener's thread calls into the parser, so it is stopped and joined before the test's
  // objects go away.
  server.Stop();
  server.Join();
}

}  // namespace
}  // namespace qv::test
