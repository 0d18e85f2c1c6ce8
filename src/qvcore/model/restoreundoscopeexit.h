#pragma once
// The list handling of an undo restore: an object whose track the restore changes leaves the
// song's list before the copy and is filed again when the restore ends, however it ends, so
// that it lands in the right place of the list.

#include <memory>

#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"

namespace qv {

class RestoreUndoScopeExit {
 public:
  RestoreUndoScopeExit(std::shared_ptr<ISong> song, MusicObjectImpl& object,
                       const std::shared_ptr<Track>& snapshotTrack)
      : song_(std::move(song)) {
    const auto track = object.GetTrack();
    if (!track || !snapshotTrack || track == snapshotTrack) return;
    object_ = std::static_pointer_cast<IPersistable>(object.shared_from_this());
    song_->DetachFromList(object_, 0);
  }
  RestoreUndoScopeExit(const RestoreUndoScopeExit&) = delete;
  RestoreUndoScopeExit& operator=(const RestoreUndoScopeExit&) = delete;
  ~RestoreUndoScopeExit() {
    if (object_) song_->AddToList(object_);
  }

 private:
  std::shared_ptr<ISong> song_;
  std::shared_ptr<IPersistable> object_;
};

}  // namespace qv
