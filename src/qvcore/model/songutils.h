#pragma once
// Whole-song look-ups over a song's lists.

#include "qvcore/foundation/types.h"
#include "qvcore/model/isong.h"

namespace qv::bl::SongUtils {

// The tick of the last end-of-song marker that ends the song; -1 when none does.
[[nodiscard]] Tick EndOfSongTick(const OrderedObjectList& globals);

}  // namespace qv::bl::SongUtils
