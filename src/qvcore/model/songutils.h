#pragma once
// Whole-song look-ups over a song's lists: the song's end, and from a tick on the next time
// signature, end-of-song marker, pad or custom space with the width each asks of the ruler
// constructor. Each walk is over the globals list in list order; objects that are not music
// objects are passed over.

#include <functional>
#include <memory>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/model/isong.h"

namespace qv {
class MusicObjectImpl;
}  // namespace qv

namespace qv::bl::SongUtils {

// Not found: {false, 0, 1, 0}.
struct CustomSpaceRecord {
  bool found = false;
  int appliesTo = 0;  // 0 end of bar, 1 end of line, other end of song
  int width = 1;
  Tick tick = 0;
  bool operator==(const CustomSpaceRecord&) const = default;
};

struct EndOfSongRecord {
  bool found = false;
  bool justify = false;
  bool endsPart = false;  // ends a part or the song
  Tick tick = 0;
  bool operator==(const EndOfSongRecord&) const = default;
};

// Not found: {false, 1, 0}.
struct PadRecord {
  bool found = false;
  int width = 1;
  Tick tick = 0;
  bool operator==(const PadRecord&) const = default;
};

struct TimeSigRecord {
  Tick tick = 0;
  int width = 0;
  int numerator = 0;
  int denominator = 0;
  bool compound = false;
  bool found = false;
  bool operator==(const TimeSigRecord&) const = default;
};

using ObjectPredicate = std::function<bool(const MusicObjectImpl&)>;

// The tick of the last end-of-song marker that ends the song; -1 when none does.
[[nodiscard]] Tick EndOfSongTick(const OrderedObjectList& globals);

// The first accepted custom space after the tick; a relative one is baseWidth × factor / 100.
[[nodiscard]] CustomSpaceRecord NextCustomSpace(const OrderedObjectList& globals, Tick tick,
                                                int baseWidth, const ObjectPredicate& accept);
// The last accepted custom space at or before the tick.
[[nodiscard]] CustomSpaceRecord CustomSpaceAt(const OrderedObjectList& globals, Tick tick,
                                              int baseWidth, const ObjectPredicate& accept);
// The first end-of-song marker after the tick, whatever its flags.
[[nodiscard]] EndOfSongRecord NextEndOfSong(const OrderedObjectList& globals, Tick tick);
// The ticks at which repeat starts stand, ascending: one walk of the list serves a whole
// system's bars.
[[nodiscard]] std::vector<Tick> RepeatStartTicks(const OrderedObjectList& globals);
// The first pad after the tick; its width is gap × padSpace / 2.
[[nodiscard]] PadRecord NextPad(const OrderedObjectList& globals, Tick tick, int gap);
// The first time signature after the tick; 2 units wide for one-digit figures, else 4.
[[nodiscard]] TimeSigRecord NextTimeSig(const OrderedObjectList& globals, Tick tick, int unit);
// The last time signature at or before the tick; empty when none.
[[nodiscard]] std::shared_ptr<MusicObjectImpl> TimeSigBefore(const OrderedObjectList& globals,
                                                             Tick tick);

}  // namespace qv::bl::SongUtils
