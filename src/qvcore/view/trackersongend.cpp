#include "qvcore/view/trackersongend.h"

#include "qvcore/model/isong.h"
#include "qvcore/view/markerarithmetic.h"

namespace qv {

TrackerSongEnd::TrackerSongEnd(Lookup lookup) : lookup_(std::move(lookup)) {
  if (!lookup_) lookup_ = [](const ISong& song) { return song.GetEndOfSongTick(); };
}

bool TrackerSongEnd::Shows(const std::shared_ptr<const ISong>& song, Tick tick) {
  if (!song) return false;
  // An expired song never equals the one asked about, even at the same address.
  const bool kept = end_ && song_.lock() == song;
  if (kept && TickBeforeEnd(tick, *end_)) return true;
  LookUp(song);
  return TickBeforeEnd(tick, *end_);
}

void TrackerSongEnd::Forget() {
  song_.reset();
  end_.reset();
}

void TrackerSongEnd::LookUp(const std::shared_ptr<const ISong>& song) {
  song_ = song;
  end_ = lookup_(*song);
}

}  // namespace qv
