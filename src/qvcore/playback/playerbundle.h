#pragma once
// The three owners of one playback, held by the transport model: play timer, player and event
// sink. Its address is the play timer's user data; each timer step copies the three pointers,
// so the model may replace or release them while a step runs. The bundle itself must outlive
// the timer's run (the model stops the timer before it lets the bundle go).
//
// Any thread; the pointers are guarded by a lock held only while they are copied.

#include <memory>
#include <mutex>
#include <utility>

namespace qv {

class IMidiEventPlayer;
class IPlayer;
class PlayTimer;

class PlayerBundle {
 public:
  struct Parts {
    std::shared_ptr<PlayTimer> timer;
    std::shared_ptr<IPlayer> player;
    std::shared_ptr<IMidiEventPlayer> sink;
  };

  PlayerBundle() = default;
  explicit PlayerBundle(Parts parts) : parts_(std::move(parts)) {}

  [[nodiscard]] Parts Get() const {
    const std::scoped_lock lock(mutex_);
    return parts_;
  }
  void Set(Parts parts) {
    Parts old;
    const std::scoped_lock lock(mutex_);
    old = std::exchange(parts_, std::move(parts));
  }

 private:
  mutable std::mutex mutex_;
  Parts parts_;
};

}  // namespace qv
