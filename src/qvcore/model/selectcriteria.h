#pragma once
// The Select Special request the song hands to every object: the tick and pitch ranges
// (bounds inclusive) and the track and stave to keep, each empty for any.

#include <cstdint>
#include <memory>

#include "qvcore/foundation/types.h"

namespace qv {

class Stave;
class Track;

struct SelectCriteria {
  Tick tickFrom = 0;
  Tick tickTo = 0;
  std::int32_t pitchFrom = 0;
  std::int32_t pitchTo = 0;
  std::shared_ptr<Track> track;
  std::shared_ptr<Stave> stave;
  // Read by the concrete classes that need more than the six above.
  std::int32_t extra1 = 0;
  std::int32_t extra2 = 0;
};

}  // namespace qv
