/*
 * Turns an object type code into a new region of the matching class. MakeRegion looks the code up
 * in a constant table, whose rows hold a pointer to a template instance that calls the right
 * constructor.
 */
#include "qvcore/events/regionfactory.h"

#include <algorithm>
#include <array>

#include "qvcore/events/crescendoregion.h"
#include "qvcore/events/decrescendoregion.h"
#include "qvcore/events/highoctaveregion.h"
#include "qvcore/events/lowoctaveregion.h"
#include "qvcore/events/multibarrestregion.h"
#include "qvcore/events/pedalregion.h"
#include "qvcore/events/pedalupregion.h"
#include "qvcore/events/repeatcontinue.h"
#include "qvcore/events/repeatregion.h"

namespace qv {
namespace {

using Maker = std::shared_ptr<RegionImpl> (*)(const RegionArgs&);

template <typename Region>
std::shared_ptr<RegionImpl> Make(const RegionArgs& a) {
  return std::make_shared<Region>(a.context, a.song, a.notifier, a.undoManager, a.track, a.stave,
                                  a.tick, a.endTick, a.pitch);
}

// For the classes whose constructor also takes a number. The regions made by Make ignore
// numberToShow.
template <typename Region>
std::shared_ptr<RegionImpl> MakeNumbered(const RegionArgs& a) {
  return std::make_shared<Region>(a.context, a.song, a.notifier, a.undoManager, a.track, a.stave,
                                  a.tick, a.endTick, a.pitch, a.numberToShow);
}

struct RegionRow {
  ObjectType objectType;
  Maker make;
};

// A new region type needs a row here, with the template that fits its constructor; the array size
// is deduced from the rows.
constexpr std::array kMakers{
    RegionRow{ObjectType::PedalRegion, &Make<PedalRegion>},
    RegionRow{ObjectType::Crescendo, &Make<CrescendoRegion>},
    RegionRow{ObjectType::Decrescendo, &Make<DecrescendoRegion>},
    RegionRow{ObjectType::LowOctave, &Make<LowOctaveRegion>},
    RegionRow{ObjectType::HighOctave, &Make<HighOctaveRegion>},
    RegionRow{ObjectType::RepeatRegion, &MakeNumbered<RepeatRegion>},
    RegionRow{ObjectType::RepeatContinue, &MakeNumbered<RepeatContinue>},
    RegionRow{ObjectType::PedalUpRegion, &Make<PedalUpRegion>},
    RegionRow{ObjectType::MultiBarRest, &MakeNumbered<MultiBarRestRegion>},
};

}  // namespace

// Returns null for a code without a row, so the caller must test the result before using it.
std::shared_ptr<RegionImpl> MakeRegion(int objectType, const RegionArgs& args) {
  const auto* row = std::ranges::find_if(kMakers, [objectType](const RegionRow& entry) {
    return static_cast<int>(entry.objectType) == objectType;
  });
  return row == kMakers.end() ? nullptr : row->make(args);
}

}  // namespace qv
