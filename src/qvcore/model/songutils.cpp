/*
 * Answers questions by tick about the objects in a song's globals list. Every look-up but
 * TimeSigBefore asks GlobalsIndex for the objects of one kind; TimeSigBefore walks the list
 * itself. The forward searches share FirstAfter and turn its result into a small record by value,
 * whose found flag tells a real hit from the defaults.
 */
#include "qvcore/model/songutils.h"

#include <algorithm>
#include <ranges>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/globalsindex.h"
#include "qvcore/model/icustomspace.h"
#include "qvcore/model/iendofsong.h"
#include "qvcore/model/ipad.h"
#include "qvcore/model/itimesig.h"
#include "qvcore/model/musicobjectimpl.h"

namespace qv::bl::SongUtils {
namespace {

using Kind = GlobalsIndex::Kind;

// The first object indexed as `kind` after the tick that `accept` takes.
template <typename Accept>
const MusicObjectImpl* FirstAfter(const OrderedObjectList& globals, Kind kind, Tick tick,
                                  Accept accept) {
  const auto index = GlobalsIndex::Of(globals);
  for (const MusicObjectImpl* object : index->FromFirstAfter(kind, tick)) {
    // The tick is tested on the object itself as well, so nothing at the tick or before it gets
    // through: a search from 480 passes over an object at 480.
    if (object->GetTick() > tick && accept(*object)) return object;
  }
  return nullptr;
}

// For searches that want the next object of a kind whatever its state.
bool TakeAny(const MusicObjectImpl&) { return true; }

CustomSpaceRecord RecordOf(const MusicObjectImpl* object, int baseWidth) {
  const auto* space = dynamic_cast<const ICustomSpace*>(object);
  // A dynamic_cast of null gives null, so a search without a hit and an object of another type
  // both end here as "not found".
  if (space == nullptr) return {};
  return {true, space->GetAppliesTo(), space->WidthFor(baseWidth), object->GetTick()};
}

}  // namespace

Tick EndOfSongTick(const OrderedObjectList& globals) {
  const auto index = GlobalsIndex::Of(globals);
  // Going backwards makes the last marker in index order win when several end the song. Markers
  // that are not treated as the end are passed over.
  for (const MusicObjectImpl* object : std::views::reverse(index->All(Kind::EndOfSong))) {
    const auto* marker = dynamic_cast<const IEndOfSong*>(object);
    if (marker && marker->IsTreatAsEnd()) return object->GetTick();
  }
  return kNoTick;
}

// accept must hold a function, since calling an empty std::function throws.
CustomSpaceRecord NextCustomSpace(const OrderedObjectList& globals, Tick tick, int baseWidth,
                                  const ObjectPredicate& accept) {
  return RecordOf(FirstAfter(globals, Kind::CustomSpace, tick, accept), baseWidth);
}

CustomSpaceRecord CustomSpaceAt(const OrderedObjectList& globals, Tick tick, int baseWidth,
                                const ObjectPredicate& accept) {
  const auto index = GlobalsIndex::Of(globals);
  for (const MusicObjectImpl* object :
       std::views::reverse(index->UpToLastAtOrBefore(Kind::CustomSpace, tick))) {
    // With custom spaces at 480, 960 and 1440, a look-up at 960 tries 960 first and falls back to
    // 480 if accept refuses it.
    if (object->GetTick() <= tick && accept(*object)) return RecordOf(object, baseWidth);
  }
  return {};
}

EndOfSongRecord NextEndOfSong(const OrderedObjectList& globals, Tick tick) {
  const MusicObjectImpl* object = FirstAfter(globals, Kind::EndOfSong, tick, TakeAny);
  const auto* marker = dynamic_cast<const IEndOfSong*>(object);
  if (marker == nullptr) return {};
  // A marker with neither flag set is still reported as found, with endsPart false.
  return {true, marker->IsJustify(), marker->IsTreatAsPart() || marker->IsTreatAsEnd(),
          object->GetTick()};
}

std::vector<Tick> RepeatStartTicks(const OrderedObjectList& globals) {
  std::vector<Tick> ticks;
  for (const MusicObjectImpl* start : GlobalsIndex::Of(globals)->All(Kind::RepeatStart)) {
    ticks.push_back(start->GetTick());
  }
  // Sorting by tick makes the result ascending whatever order the index gave. Two repeat starts at
  // one tick stay as two entries.
  std::ranges::sort(ticks);
  return ticks;
}

PadRecord NextPad(const OrderedObjectList& globals, Tick tick, int gap) {
  const MusicObjectImpl* object = FirstAfter(globals, Kind::Pad, tick, TakeAny);
  const auto* pad = dynamic_cast<const IPad*>(object);
  if (pad == nullptr) return {};
  return {true, pad->WidthForGap(gap), object->GetTick()};
}

TimeSigRecord NextTimeSig(const OrderedObjectList& globals, Tick tick, int unit) {
  const MusicObjectImpl* object = FirstAfter(globals, Kind::TimeSig, tick, TakeAny);
  const auto* sig = dynamic_cast<const ITimeSig*>(object);
  if (sig == nullptr) return {};
  // Both figures must be below 10 for the narrow width: with a unit of 6, 4/4 takes 12 and 12/8
  // takes 24.
  const bool oneDigit = sig->GetNumerator() < 10 && sig->GetDenominator() < 10;
  // This record begins with the tick and ends with found, unlike the others, so the positions
  // matter here.
  return {object->GetTick(),     oneDigit ? unit * 2 : unit * 4, sig->GetNumerator(),
          sig->GetDenominator(), sig->IsCompoundTime(),          true};
}

std::shared_ptr<MusicObjectImpl> TimeSigBefore(const OrderedObjectList& globals, Tick tick) {
  // The first match from the end is the last one in list order. With signatures at 0 and 1920 in
  // tick order, tick 1900 gives the one at 0.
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
