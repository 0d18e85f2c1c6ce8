#include "qvcore/model/songutils.h"

#include <ranges>

#include "qvcore/events/endofsong.h"

namespace qv::bl::SongUtils {

Tick EndOfSongTick(const OrderedObjectList& globals) {
  for (const auto& [key, object] : std::views::reverse(globals)) {
    const auto* marker = dynamic_cast<const EndOfSong*>(object.get());
    if (marker && marker->IsTreatAsEnd()) return marker->GetTick();
  }
  return kNoTick;
}

}  // namespace qv::bl::SongUtils
