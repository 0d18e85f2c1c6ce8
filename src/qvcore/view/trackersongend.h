#pragma once
// The end of the song the play tracker stops at. Looking it up walks every note, so it is kept
// while a song plays; it is looked up again for any other song (a file opened since), and when
// a tick lies past the end kept (the song grew since, or a tick arrived after the end of the
// last play). Window thread only.

#include <functional>
#include <memory>
#include <optional>

#include "qvcore/foundation/types.h"

namespace qv {

class ISong;

class TrackerSongEnd {
 public:
  using Lookup = std::function<Tick(const ISong& song)>;

  // lookup: the song's end; by default ISong::GetEndOfSongTick.
  explicit TrackerSongEnd(Lookup lookup = {});

  // Whether the tracker shows the tick of the song: it lies before the song's end.
  [[nodiscard]] bool Shows(const std::shared_ptr<const ISong>& song, Tick tick);
  // The end kept goes; the next tick looks it up.
  void Forget();

 private:
  void LookUp(const std::shared_ptr<const ISong>& song);

  Lookup lookup_;
  std::weak_ptr<const ISong> song_;
  std::optional<Tick> end_;
};

}  // namespace qv
