#pragma once
// Turns object notifications into display updates: an object added, deleted or changed is
// posted to the window thread with its full 64-bit id, and there the display list adds,
// removes or rebuilds its display objects, in the order the notifications came. Nothing is
// posted while updates are suppressed (loads, undo and redo, auto layout), for a null object
// or for an object without an id. Once the display is rebuilt whole from the song (after undo,
// redo or a put-back), the updates still queued are dropped: their objects may be gone.

#include <atomic>
#include <boost/signals2/connection.hpp>
#include <cstdint>
#include <gsl/pointers>
#include <memory>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/types.h"

namespace qv {

class INotifier;
class IPersistable;
class IQVContext;
class IWindowDispatcher;

// The frame's window messages of the display path.
enum class DisplayMessage : int {
  Refresh = 0x432,  // rebuild an object's display objects
  Remove = 0x433,   // remove them
  Add = 0x434,      // create them
};

class DisplayUpdates {
 public:
  // Subscribes to the notifier's object signal; nothing is owned. The context and the
  // dispatcher must outlive every task posted.
  DisplayUpdates(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
                 gsl::not_null<IWindowDispatcher*> dispatcher);
  ~DisplayUpdates();
  DisplayUpdates(const DisplayUpdates&) = delete;
  DisplayUpdates& operator=(const DisplayUpdates&) = delete;

  // Any thread may ask; the flag is set and cleared on the window thread.
  void SetSuppressed(bool suppressed) { suppressed_ = suppressed; }
  [[nodiscard]] bool IsSuppressed() const { return suppressed_; }
  // Window thread: the updates queued so far are dropped when their turn comes.
  void DropQueued() { ++*generation_; }

  // The object-notification handler; runs on the notifying thread and only posts.
  void OnObjectNotification(ActionType action, const IPersistable* object);

  // The handler of a posted message, on the window thread.
  static void Apply(IQVContext& context, DisplayMessage message, ObjectId id);

 private:
  void Post(DisplayMessage message, ObjectId id);

  gsl::not_null<IQVContext*> context_;
  gsl::not_null<IWindowDispatcher*> dispatcher_;
  std::atomic<bool> suppressed_{false};
  // Counts DropQueued; a queued update runs only while it still has its posting's count.
  std::shared_ptr<std::atomic<std::uint64_t>> generation_ =
      std::make_shared<std::atomic<std::uint64_t>>(0);
  boost::signals2::scoped_connection connection_;
};

}  // namespace qv
