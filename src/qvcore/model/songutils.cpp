#include "qvcore/model/songutils.h"

#include <algorithm>
#include <ranges>

#include "qvcore/events/customspace.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/events/pad.h"
#include "qvcore/events/repeatstart.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/globalsindex.h"
#include "qvcore/symbols/timesig.h"

namespace qv::bl::SongUtils {
namespace {

using Kind = GlobalsIndex::Kind;

// The first object of type T, indexed as `kind`, after the tick that `accept` takes.
template <typename T, typename Accept>
const T* FirstAfter(const OrderedObjectList& globals, Kind kind, Tick tick, Accept accept) {
  const auto index = GlobalsIndex::Of(globals);
  for (const MusicObjectImpl* object : index->FromFirstAfter(kind, tick)) {
    const T* found = dynamic_cast<const T*>(object);
    if (found && found->GetTick() > tick && accept(*found)) return found;
  }
  return nullptr;
}

CustomSpaceRecord RecordOf(const CustomSpace* space, int baseWidth) {
  if (space == nullptr) return {};
  return {true, space->GetAppliesTo(), space->WidthFor(baseWidth), space->GetTick()};
}

}  // namespace

Tick EndOfSongTick(const OrderedObjectList& globals) {
  const auto index = GlobalsIndex::Of(globals);
  for (const MusicObjectImpl* object : std::views::reverse(index->All(Kind::EndOfSong))) {
    const auto* marker = dynamic_cast<const EndOfSong*>(object);
    if (marker && marker->IsTreatAsEnd()) return marker->GetTick();
  }
  return kNoTick;
}

CustomSpaceRecord NextCustomSpace(const OrderedObjectList& globals, Tick tick, int baseWidth,
                                  const ObjectPredicate& accept) {
  return RecordOf(FirstAfter<CustomSpace>(globals, Kind::CustomSpace, tick,
                                          [&](const CustomSpace& space) { return accept(space); }),
                  baseWidth);
}

CustomSpaceRecord CustomSpaceAt(const OrderedObjectList& globals, Tick tick, int baseWidth,
                                const ObjectPredicate& accept) {
  const auto index = GlobalsIndex::Of(globals);
  for (const MusicObjectImpl* object :
       std::views::reverse(index->UpToLastAtOrBefore(Kind::CustomSpace, tick))) {
    const auto* space = dynamic_cast<const CustomSpace*>(object);
    if (space && space->GetTick() <= tick && accept(*space)) return RecordOf(space, baseWidth);
  }
  return {};
}

EndOfSongRecord NextEndOfSong(const OrderedObjectList& globals, Tick tick) {
  const auto* marker =
      FirstAfter<EndOfSong>(globals, Kind::EndOfSong, tick, [](const EndOfSong&) { return true; });
  if (marker == nullptr) return {};
  return {true, marker->IsJustify(), marker->IsTreatAsPart() || marker->IsTreatAsEnd(),
          marker->GetTick()};
}

std::vector<Tick> RepeatStartTicks(const OrderedObjectList& globals) {
  std::vector<Tick> ticks;
  for (const MusicObjectImpl* start : GlobalsIndex::Of(globals)->All(Kind::RepeatStart)) {
    ticks.push_back(start->GetTick());
  }
  std::ranges::sort(ticks);
  return ticks;
}

PadRecord NextPad(const OrderedObjectList& globals, Tick tick, int gap) {
  const auto* pad = FirstAfter<Pad>(globals, Kind::Pad, tick, [](const Pad&) { return true; });
  if (pad == nullptr) return {};
  return {true, pad->WidthForGap(gap), pad->GetTick()};
}

TimeSigRecord NextTimeSig(const OrderedObjectList& globals, Tick tick, int unit) {
  const auto* sig =
      FirstAfter<TimeSig>(globals, Kind::TimeSig, tick, [](const TimeSig&) { return true; });
  if (sig == nullptr) return {};
  const bool oneDigit = sig->GetNumerator() < 10 && sig->GetDenominator() < 10;
  return {sig->GetTick(),        oneDigit ? unit * 2 : unit * 4, sig->GetNumerator(),
          sig->GetDenominator(), sig->IsCompoundTime(),          true};
}

std::shared_ptr<MusicObjectImpl> TimeSigBefore(const OrderedObjectList& globals, Tick tick) {
  for (const auto& [key, object] : std::views::reverse(globals)) {
    auto music = std::dynamic_pointer_cast<MusicObjectImpl>(object);
    if (music && music->GetObjectType() == static_cast<int>(ObjectType::TimeSig) &&
        music->GetTick() <= tick) {
      return music;
    }
  }
  return nullptr;
}

}  // namespace qv::bl::SongUtils
