#pragma once
// After a MIDI import, gives every imported note the accidental under which it sounds at the
// key the file gave it. Playback holds a written accidental for later notes of the same step on
// the same stave to the end of the bar, in list order even among notes struck together; MIDI
// export holds it per track from the tick after the note. A note is left to its key signature
// only where the key alone sounds it and no accidental of its step was written earlier in its
// bar or at its tick, on its stave or its track; every other note carries its own. So it sounds
// right whatever order notes struck together stand in, and from wherever playback starts.
// Window thread only, on a song being loaded.

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/model/orderedobjectlist.h"

namespace qv {

class IQVContext;
class ISong;
class Note;
class Stave;

// The MIDI key (0..127) the file gave an imported note.
struct ImportedKey {
  const Note* note = nullptr;
  std::int32_t key = 0;
};

// The key index in force on each stave from each tick on.
using KeysInForceByStave = std::unordered_map<const Stave*, std::map<Tick, std::int32_t>>;

// The key in force on a stave at a tick, as playback finds it: the last change at or before
// the tick; C major before the first and on a stave without any.
[[nodiscard]] std::int32_t KeyInForce(const KeysInForceByStave& keys, const Stave* stave,
                                      Tick tick);

// `timeSigs` holds the song's time signatures (bars are counted as playback counts them).
// Notes of the song not listed in `keys` are left as they are.
void SettleImportedAccidentals(IQVContext& context, ISong& song, const OrderedObjectList& timeSigs,
                               std::vector<ImportedKey> keys);

}  // namespace qv
