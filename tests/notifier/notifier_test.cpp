/*
 * Checks how the notifier delivers to its subscribers, family by family: plain ids, ids with a
 * point or cursor, object and action pairs, text topics, and signals without a key. Each test
 * subscribes lambdas that record their calls, notifies, and compares the record. Some deliveries
 * can be repeated to a late subscriber, so the order of Subscribe and Notify is part of what is
 * tested. A keyed notification that finds no subscriber is reported through the default spdlog
 * logger, which the fixture captures as text.
 */
#include "notifier/notifier.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace qv {
namespace {

// Routes the default logger into a string for the life of the fixture.
class NotifierTest : public ::testing::Test {
 protected:
  // The pattern "%v" writes the bare message and a line end, so tests can compare whole strings.
  // Trace level lets messages of every severity through.
  void SetUp() override {
    previous_ = spdlog::default_logger();
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log_);
    auto capture = std::make_shared<spdlog::logger>("capture", sink);
    capture->set_pattern("%v");
    capture->set_level(spdlog::level::trace);
    spdlog::set_default_logger(capture);
  }
  // The default logger is global and its sink writes into log_, so it must be replaced before the
  // fixture is destroyed.
  void TearDown() override { spdlog::set_default_logger(previous_); }

  std::string Log() const { return log_.str(); }

  Notifier notifier_;
  std::ostringstream log_;
  std::shared_ptr<spdlog::logger> previous_;
};

TEST_F(NotifierTest, KeyedNotificationWithoutSubscriberIsLoggedWithItsText) {
  struct Row {
    const char* name;
    std::function<void(Notifier&)> notify;
    const char* message;
  };
  // The texts are compared exactly: the object name row has one space after "could", the others
  // have two.
  const Row rows[] = {
      {"id", [](Notifier& n) { n.Notify(5); }, "could  not find notifier\n"},
      {"point",
       [](Notifier& n) {
         n.Notify(3, geom::Point<int>{1, 2});
       },
       "could  not find notifier\n"},
      {"cursor", [](Notifier& n) { n.Notify(3, CursorLocation{}); }, "could  not find notifier\n"},
      {"object name",
       [](Notifier& n) { n.Notify(ObjectType::Note, ActionType::Added, std::string("x")); },
       "could not find notifier\n"},
      {"object tick", [](Notifier& n) { n.Notify(ObjectType::Note, ActionType::Added, Tick{7}); },
       "could  not find notifier\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Empties the capture, so each row sees its own message alone.
    log_.str("");
    row.notify(notifier_);
    EXPECT_EQ(Log(), row.message);
  }
}

TEST_F(NotifierTest, IdSignalReachesOnlyItsOwnId) {
  int calls = 0;
  notifier_.Subscribe(5, [&] { ++calls; });
  // Adds 100 rather than 1, so a delivery to the wrong id gives 101 and cannot pass for the right
  // one.
  notifier_.Subscribe(6, [&] { calls += 100; });
  notifier_.Notify(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Log(), "");
}

// The same pair carries two separate signals, one with a name and one with a tick, and each value
// reaches only its own kind of slot. The Deleted pair has no subscriber and leaves the single log
// line.
TEST_F(NotifierTest, ObjectPairsAreKeyedByTypeAndAction) {
  std::vector<std::string> names;
  std::vector<Tick> ticks;
  notifier_.Subscribe(
      ObjectType::Note, ActionType::Changed,
      [&](ObjectType, ActionType, const std::string& name) { names.push_back(name); });
  notifier_.Subscribe(ObjectType::Note, ActionType::Changed,
                      [&](ObjectType type, ActionType action, Tick tick) {
                        EXPECT_EQ(type, ObjectType::Note);
                        EXPECT_EQ(action, ActionType::Changed);
                        ticks.push_back(tick);
                      });
  notifier_.Notify(ObjectType::Note, ActionType::Changed, std::string("C4"));
  notifier_.Notify(ObjectType::Note, ActionType::Changed, Tick{480});
  notifier_.Notify(ObjectType::Note, ActionType::Deleted, Tick{1});
  EXPECT_EQ(names, std::vector<std::string>{"C4"});
  EXPECT_EQ(ticks, std::vector<Tick>{480});
  EXPECT_EQ(Log(), "could  not find notifier\n");
}

TEST_F(NotifierTest, PointLastValueIsDeliveredOnlyWhenAskedAndOnlyAfterADelivery) {
  notifier_.Notify(3, geom::Point<int>{1, 1});  // no subscriber: not remembered
  std::vector<geom::Point<int>> first, late, plain;
  notifier_.Subscribe(3, true, [&](const geom::Point<int>& p) { first.push_back(p); });
  EXPECT_TRUE(first.empty());

  // This value is delivered to first and therefore remembered. The subscription with true receives
  // it at once; the one without the flag has to wait for the next notification.
  notifier_.Notify(3, geom::Point<int>{10, 20});
  notifier_.Subscribe(3, true, [&](const geom::Point<int>& p) { late.push_back(p); });
  notifier_.Subscribe(3, [&](const geom::Point<int>& p) { plain.push_back(p); });

  EXPECT_EQ(first, (std::vector<geom::Point<int>>{{10, 20}}));
  EXPECT_EQ(late, (std::vector<geom::Point<int>>{{10, 20}}));
  EXPECT_TRUE(plain.empty());
}

TEST_F(NotifierTest, CursorLastValueIsKeptPerId) {
  std::vector<Tick> ticks;
  // The empty slots give both ids a subscriber, but only id 1 is notified. The late subscriber to
  // id 2 therefore gets nothing, and 960 appears once.
  notifier_.Subscribe(1, [](const CursorLocation&) {});
  notifier_.Subscribe(2, [](const CursorLocation&) {});
  CursorLocation location;
  location.tick = 960;
  notifier_.Notify(1, location);
  notifier_.Subscribe(1, true, [&](const CursorLocation& l) { ticks.push_back(l.tick); });
  notifier_.Subscribe(2, true, [&](const CursorLocation& l) { ticks.push_back(l.tick); });
  EXPECT_EQ(ticks, std::vector<Tick>{960});
}

// A plain subscriber to id 3 does not count for a point sent to id 3, so the point is logged as
// undeliverable.
TEST_F(NotifierTest, IdSpacesAreSeparate) {
  int idCalls = 0;
  notifier_.Subscribe(3, [&] { ++idCalls; });
  notifier_.Notify(3, geom::Point<int>{0, 0});
  EXPECT_EQ(idCalls, 0);
  EXPECT_EQ(Log(), "could  not find notifier\n");
}

TEST_F(NotifierTest, TopicsMatchWholeNameAndRememberPerKey) {
  std::vector<std::string> exact, pattern, late;
  notifier_.Subscribe("File.Load", true, [&](std::string v) { exact.push_back(v); });
  notifier_.Subscribe("File\\..*", false, [&](std::string v) { pattern.push_back("p:" + v); });

  notifier_.Notify("File", "ignored");  // a prefix is no match
  notifier_.Notify("File.Load", "a.qvw");
  notifier_.Notify("File.Save", "");

  EXPECT_EQ(exact, std::vector<std::string>{"a.qvw"});
  EXPECT_EQ(pattern, (std::vector<std::string>{"p:a.qvw", "p:"}));

  // Last values are kept under the subscribed key, not the notified name. The pattern key was last
  // served by File.Save, so it repeats that value and not "a.qvw". File.New is a new key with
  // nothing to repeat.
  notifier_.Subscribe("File.Load", true, [&](std::string v) { late.push_back(v); });
  notifier_.Subscribe("File\\..*", true, [&](std::string v) { late.push_back("p:" + v); });
  notifier_.Subscribe("File.New", true, [&](std::string v) { late.push_back("new:" + v); });
  EXPECT_EQ(late, (std::vector<std::string>{"a.qvw", "p:"}));
}

// Keys are served in string order, whatever the order of subscription: "C.*" comes before
// "Context.Snap" because a dot sorts before "o". Play.Tick does not match and is skipped.
TEST_F(NotifierTest, TopicKeyIsARegularExpressionServedInAscendingKeyOrder) {
  std::vector<std::string> order;
  notifier_.Subscribe("Context.Snap", false, [&](std::string) { order.push_back("Context.Snap"); });
  notifier_.Subscribe("C.*", false, [&](std::string) { order.push_back("C.*"); });
  notifier_.Subscribe("Play.Tick", false, [&](std::string) { order.push_back("Play.Tick"); });

  notifier_.Notify("ContextXSnap", "true");  // the dot matches any character
  EXPECT_EQ(order, (std::vector<std::string>{"C.*", "Context.Snap"}));
}

// "Ab" sorts after "A.*", so the running delivery still reaches the key added by its own slot.
// Walking a copy of the keys would lose the "Ab:1" call.
TEST_F(NotifierTest, TopicSubscribedDuringDeliveryUnderALaterKeyIsServedToo) {
  std::vector<std::string> calls;
  notifier_.Subscribe("A.*", false, [&](std::string v) {
    calls.push_back("A:" + v);
    notifier_.Subscribe("Ab", false, [&](std::string w) { calls.push_back("Ab:" + w); });
  });
  notifier_.Notify("Ab", "1");
  EXPECT_EQ(calls, (std::vector<std::string>{"A:1", "Ab:1"}));
}

// The bad expression throws at Subscribe and leaves no entry behind, so later notifications
// neither throw nor reach its slot, and "A" keeps working.
TEST_F(NotifierTest, InvalidTopicKeyIsRefusedWhereItIsSubscribed) {
  std::vector<std::string> calls;
  notifier_.Subscribe("A", false, [&](std::string v) { calls.push_back(v); });
  EXPECT_THROW(notifier_.Subscribe("B(", false, [&](std::string v) { calls.push_back(v); }),
               std::regex_error);
  notifier_.Notify("A", "x");
  notifier_.Notify("B(", "y");
  EXPECT_EQ(calls, std::vector<std::string>{"x"});
}

// The kind given to Subscribe does not filter. Both event slots run for CountInOver, the first
// recording 7 and the second 9, so a subscriber must check the kind it is passed.
TEST_F(NotifierTest, UnkeyedSignalsIgnoreTheSubscribedKind) {
  std::vector<int> events;
  notifier_.Subscribe(EventType::PlayPosition, [&](EventType, int a, int) { events.push_back(a); });
  notifier_.Subscribe(EventType::CountInOver, [&](EventType, int, int b) { events.push_back(b); });
  notifier_.Notify(EventType::CountInOver, 7, 9);
  EXPECT_EQ(events, (std::vector<int>{7, 9}));

  std::vector<ActionType> actions;
  notifier_.Subscribe(ActionType::Added, [&](ActionType a) { actions.push_back(a); });
  notifier_.Notify(ActionType::Deleted);
  EXPECT_EQ(actions, std::vector<ActionType>{ActionType::Deleted});
}

TEST_F(NotifierTest, DisconnectedSlotIsNoLongerCalledAndDroppingAConnectionKeepsIt) {
  int kept = 0;
  int dropped = 0;
  {
    // The returned connection dies with this block, but the slot stays subscribed; only disconnect
    // removes it.
    auto connection = notifier_.Subscribe([&](PlayerStatus) { ++kept; });
  }
  auto connection = notifier_.Subscribe([&](PlayerStatus) { ++dropped; });
  connection.disconnect();
  notifier_.Notify(PlayerStatus::Stopped);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
}

// The exception passes out of Notify to the caller, and slots subscribed after the throwing one
// are not called.
TEST_F(NotifierTest, SubscriberExceptionStopsTheDelivery) {
  int later = 0;
  notifier_.Subscribe(ProgressType::ObjectDone,
                      [](ProgressType) { throw std::runtime_error("stop"); });
  notifier_.Subscribe(ProgressType::ObjectDone, [&](ProgressType) { ++later; });
  EXPECT_THROW(notifier_.Notify(ProgressType::ObjectDone), std::runtime_error);
  EXPECT_EQ(later, 0);
}

}  // namespace
}  // namespace qv
