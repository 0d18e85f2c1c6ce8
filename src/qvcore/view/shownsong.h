#pragma once
// The song a window's values were last taken from (the page's mouse place, the status line, the
// readout), so that the window tells a song opened or made since from an edit or a save of the
// same song. Held weakly: a song gone since counts as another, even when a new one takes its
// address.

#include <memory>

namespace qv {

class ISong;

class ShownSong {
 public:
  // True when the song is not the one shown last; from then on it is.
  bool Switched(const std::shared_ptr<const ISong>& song) {
    if (shown_.lock() == song && !shown_.expired()) return false;
    shown_ = song;
    return true;
  }

 private:
  std::weak_ptr<const ISong> shown_;
};

}  // namespace qv
