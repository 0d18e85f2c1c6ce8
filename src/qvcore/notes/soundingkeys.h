#pragma once
// The MIDI key each note of a song sounds, as the player gives it, and the repair that keeps
// those keys when notes move. A note with an accidental of its own sounds that accidental; one
// without takes the accidental last written on its stave and step earlier in its bar, or else
// the key signature's. A note that continues a tie chain sounds inside the chain's first note
// and neither takes nor passes an accidental.
//
// Window thread only (or the auto-layout job while the window thread waits).

#include <cstdint>
#include <unordered_map>

#include "qvcore/foundation/types.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/stavekeys.h"

namespace qv {

class ISong;

class SoundingKeys {
 public:
  // Key (0..127 and beyond before clamping) by the id of each note that starts a sound.
  using Keys = std::unordered_map<ObjectId, std::int32_t>;

  SoundingKeys(const ISong& song, Tick crotchet, bl::TimeSigUtils::Meter meter);

  [[nodiscard]] Keys Measure() const;
  // Gives an accidental of its own to each note of `keys` that would sound another key, or
  // whose key would depend on which note of its bar holds the accidental (one struck at the
  // same tick, or on another track of its stave or another stave of its track). Notes not in
  // `keys` are left as they are. Answers how many notes changed.
  int Keep(const Keys& keys) const;

 private:
  class Walk;

  const ISong& song_;
  Tick crotchet_;
  bl::TimeSigUtils::Meter meter_;
  StaveKeys staveKeys_;
  Tick tieTolerance_ = 2;
};

}  // namespace qv
