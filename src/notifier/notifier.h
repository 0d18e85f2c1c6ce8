/*
 * Declares the hub's storage: single signals for the kinds without a key, ordered maps of signals
 * for the keyed kinds, and separate maps for the last values. Subscribe fills the signal maps and
 * Notify reads them, while the last values are written by Notify and read by a Subscribe with
 * deliverLast. Keeping values apart from signals lets a missing entry mean that nothing has been
 * delivered yet, which a default value could not tell.
 */
#pragma once
// The program's one notification hub: a boost signal per kind of notification, and per key for
// the keyed kinds. Points, cursor locations and topics remember their last delivered value.

#include <boost/signals2/signal.hpp>
#include <map>
#include <regex>
#include <string>
#include <utility>

#include "notifier/inotifier.h"

namespace qv {

// The signal maps carry no lock of their own, so subscribing and notifying belong on one thread.
// Copying is ruled out because connections refer to the signals of this one object.
class Notifier : public INotifier {
 public:
  Notifier() = default;
  ~Notifier() override = default;
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;

  Connection Subscribe(EventType kind, EventFunction function) override;
  Connection Subscribe(ActionType kind, ActionFunction function) override;
  Connection Subscribe(PropertyType kind, PropertyFunction function) override;
  Connection Subscribe(ObjectType objectType, ActionType action,
                       ObjectTickFunction function) override;
  Connection Subscribe(ObjectType objectType, ActionType action,
                       ObjectNameFunction function) override;
  Connection Subscribe(const std::string& topicKey, bool deliverLast,
                       TopicFunction function) override;
  Connection Subscribe(ProgressType kind, ProgressFunction function) override;
  Connection Subscribe(PlayerStatusFunction function) override;
  Connection Subscribe(ObjectFunction function) override;
  Connection Subscribe(int id, bool deliverLast, CursorFunction function) override;
  Connection Subscribe(int id, CursorFunction function) override;
  Connection Subscribe(int id, bool deliverLast, PointFunction function) override;
  Connection Subscribe(int id, PointFunction function) override;
  Connection Subscribe(int id, IdFunction function) override;

  void Notify(EventType event, int first, int second) override;
  void Notify(ActionType action) override;
  void Notify(PropertyType property) override;
  void Notify(ObjectType objectType, ActionType action, Tick tick) override;
  void Notify(ObjectType objectType, ActionType action, const std::string& name) override;
  void Notify(const std::string& topic, const std::string& value) override;
  void Notify(ProgressType progress) override;
  void Notify(PlayerStatus status) override;
  void Notify(ActionType action, const IPersistable* object) override;
  void Notify(int id, const CursorLocation& location) override;
  void Notify(int id, const geom::Point<int>& point) override;
  void Notify(int id) override;

 private:
  template <typename Signature>
  using Signal = boost::signals2::signal<Signature>;
  using ObjectKey = std::pair<ObjectType, ActionType>;

  // Entries are made by the first subscription of a key and never removed.
  std::map<int, Signal<void()>> idSignals_;
  std::map<int, Signal<void(const geom::Point<int>&)>> pointSignals_;
  std::map<int, Signal<void(const CursorLocation&)>> cursorSignals_;
  // Exists from construction, unlike the keyed signals, so notifying it without subscribers does
  // nothing and logs nothing.
  Signal<void(ActionType, const IPersistable*)> objectSignal_;
  std::map<ObjectKey, Signal<void(ObjectType, ActionType, const std::string&)>> objectNameSignals_;
  // Separate from the name signals although the key type is the same: a pair subscribed with a
  // name function is still unknown to a tick notification.
  std::map<ObjectKey, Signal<void(ObjectType, ActionType, Tick)>> objectTickSignals_;
  Signal<void(PropertyType)> propertySignal_;
  Signal<void(ActionType)> actionSignal_;
  Signal<void(EventType, int, int)> eventSignal_;
  Signal<void(PlayerStatus)> playerStatusSignal_;
  Signal<void(ProgressType)> progressSignal_;
  // A topic key's pattern is compiled once, when the key is first subscribed.
  struct TopicSignal {
    // Throws std::regex_error for a key that is not a valid pattern. Dots in a key are wildcards
    // unless escaped: "A.b" also matches "Axb".
    explicit TopicSignal(const std::string& key) : pattern(key, std::regex::ECMAScript) {}
    std::regex pattern;
    Signal<void(std::string)> signal;
  };
  // Sorted by key text, which gives the ascending firing order. A map is needed here, since
  // inserting during a delivery must not invalidate the walk.
  std::map<std::string, TopicSignal> topicSignals_;
  // Indexed by the subscribed pattern, so one pattern that matches several topics keeps just the
  // latest value among them.
  std::map<std::string, std::string> lastTopicValues_;
  // An id used for both a point and a cursor location has independent entries here and in the next
  // map.
  std::map<int, geom::Point<int>> lastPoints_;
  std::map<int, CursorLocation> lastCursorLocations_;
};

}  // namespace qv
