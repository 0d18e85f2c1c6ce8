/*
 * Answers questions about song object lists and the selection by walking them and testing each
 * element as a music object. Two private templates hold the common loops, one summing what a
 * predicate returns and one appending the elements it accepts; the counting and tick-range
 * functions mostly just supply the predicate. The searches for an earliest, latest or shortest
 * object keep a best candidate over a full walk, so they do not depend on the order of the list.
 * Drawing a page is the exception: it asks an index for a span of positions and walks that alone.
 * The functions keep no state between calls.
 */
#include "qvcore/model/objectlistutils.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/ilyric.h"
#include "qvcore/model/iornament.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/pagewalkindex.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv::bl::ObjectListUtils {

namespace {

// Kept as plain integers because both the kind a caller passes and the type an object reports are
// integers.
constexpr int kAfterTouchKind = static_cast<int>(ObjectType::AfterTouch);
constexpr int kRestKind = static_cast<int>(ObjectType::Rest);
constexpr int kOtherOrnamentKind = static_cast<int>(ObjectType::OrnamentSymbol);
constexpr int kOrnamentKind = static_cast<int>(ObjectType::Ornament);

// Null for an element of another class, which callers must check. The pointer does not own the
// object, so it is good only while the list's element lives.
const MusicObjectImpl* AsMusicObject(const std::shared_ptr<IPersistable>& object) {
  return dynamic_cast<const MusicObjectImpl*>(object.get());
}

// Compares which stave object it is, not what it contains: two staves with equal contents are
// still different here.
bool OnStave(const MusicObjectImpl& object, const std::shared_ptr<Stave>& stave) {
  return !stave || object.GetStave() == stave;
}

bool OnTrack(const MusicObjectImpl& object, const std::shared_ptr<Track>& track) {
  return !track || object.GetTrack() == track;
}

bool IsOfType(const MusicObjectImpl& object, ObjectType type) {
  return object.GetObjectType() == static_cast<int>(type);
}

// What one element adds to a CountOfType sum.
std::int64_t CountOf(const MusicObjectImpl& object, int kind) {
  // One object can add more than 1 here: a note with three aftertouch points adds 3.
  if (kind == kAfterTouchKind) return object.GetAfterTouchCount();
  // Rest and OrnamentSymbol are not looked up as object types: both select among objects of type
  // Ornament and split them by IsRest. A rest ornament adds 1 for kind Rest and 0 for
  // OrnamentSymbol, any other ornament the reverse.
  if (kind == kRestKind || kind == kOtherOrnamentKind) {
    if (object.GetObjectType() != kOrnamentKind) return 0;
    const auto* ornament = dynamic_cast<const IOrnament*>(&object);
    // An object typed as an ornament that does not implement IOrnament falls on the side of those
    // that are not rests.
    const bool isRest = ornament && ornament->IsRest();
    return isRest == (kind == kRestKind) ? 1 : 0;
  }
  // Asking for the plain Ornament kind lands here and counts rests and other ornaments alike.
  return object.GetObjectType() == kind ? 1 : 0;
}

// The predicate may return a bool, which adds 0 or 1, or a number, which is added whole;
// CountOfType relies on the latter.
template <typename Accept>
std::int64_t CountIf(const OrderedObjectList& list, Accept accept) {
  std::int64_t count = 0;
  for (const auto& [key, element] : list) {
    if (const auto* object = AsMusicObject(element)) count += accept(*object);
  }
  return count;
}

// Matches go after whatever out already holds, so a caller can gather from several lists into one
// vector and must clear it for a fresh result.
template <typename Accept>
void AppendIf(const OrderedObjectList& list, Accept accept, SelectedObjects& out) {
  for (const auto& [key, element] : list) {
    const auto* object = AsMusicObject(element);
    if (object && accept(*object)) {
      // The cast shares ownership with the list, so the collected objects stay alive even if they
      // are later taken out of it.
      out.push_back(std::dynamic_pointer_cast<ISelectable>(element));
    }
  }
}

// Stricter than OnStave and OnTrack: an empty stave or track is no wildcard here, because the
// pointers are compared directly.
bool IsNoteOn(const MusicObjectImpl& object, const std::shared_ptr<Track>& track,
              const std::shared_ptr<Stave>& stave) {
  return IsOfType(object, ObjectType::Note) && object.GetTrack() == track &&
         object.GetStave() == stave;
}

// Moves the elements over instead of copying them; the source vector is left with moved-from
// elements and should not be read afterwards.
void Append(DisplayObjects& to, DisplayObjects&& from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

std::int64_t CountOnStave(const OrderedObjectList& list, const std::shared_ptr<Stave>& stave) {
  return CountIf(list, [&](const MusicObjectImpl& object) { return OnStave(object, stave); });
}

std::int64_t CountOnTrack(const OrderedObjectList& list, const std::shared_ptr<Track>& track) {
  return CountIf(list, [&](const MusicObjectImpl& object) { return OnTrack(object, track); });
}

// Elements are dereferenced without a check, so the vector must hold no empty pointers.
std::int64_t CountOnStaveInVector(const TextList& objects, const std::shared_ptr<Stave>& stave) {
  return std::ranges::count_if(objects,
                               [&](const auto& object) { return OnStave(*object, stave); });
}

std::int64_t CountOnTrackInVector(const TextList& objects, const std::shared_ptr<Track>& track) {
  return std::ranges::count_if(objects,
                               [&](const auto& object) { return OnTrack(*object, track); });
}

std::int64_t CountOfType(const OrderedObjectList& list, int kind,
                         const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track) {
  return CountIf(list, [&](const MusicObjectImpl& object) -> std::int64_t {
    const std::int64_t count = CountOf(object, kind);
    // The stave and track are looked at only once the kind has matched; a count above 1 passes
    // through unchanged.
    return count != 0 && OnStave(object, stave) && OnTrack(object, track) ? count : 0;
  });
}

// Leaving out the upper end lets neighbouring ranges meet without sharing an object: with 0 to 480
// and 480 to 960, one at tick 480 falls in the second alone.
void CollectInTickRange(const OrderedObjectList& list, const std::shared_ptr<Stave>& stave,
                        Tick from, Tick to, SelectedObjects& out) {
  AppendIf(
      list,
      [&](const MusicObjectImpl& object) {
        return object.GetTick() >= from && object.GetTick() < to && OnStave(object, stave);
      },
      out);
}

void CollectFromTick(const OrderedObjectList& list, const std::shared_ptr<Stave>& stave, Tick from,
                     SelectedObjects& out) {
  AppendIf(
      list,
      [&](const MusicObjectImpl& object) {
        return object.GetTick() >= from && OnStave(object, stave);
      },
      out);
}

// Both ends count, so equal from and to collect the notes that start on that very tick.
void CollectNotesWithin(const OrderedObjectList& notelist, const std::shared_ptr<Track>& track,
                        const std::shared_ptr<Stave>& stave, Tick from, Tick to,
                        SelectedObjects& out) {
  AppendIf(
      notelist,
      [&](const MusicObjectImpl& object) {
        return IsNoteOn(object, track, stave) && object.GetTick() >= from && object.GetTick() <= to;
      },
      out);
}

// With equal ends, or ends one tick apart, no tick can qualify and nothing is added.
void CollectNotesStrictlyWithin(const OrderedObjectList& notelist,
                                const std::shared_ptr<Track>& track,
                                const std::shared_ptr<Stave>& stave, Tick from, Tick to,
                                SelectedObjects& out) {
  AppendIf(
      notelist,
      [&](const MusicObjectImpl& object) {
        return IsNoteOn(object, track, stave) && object.GetTick() > from && object.GetTick() < to;
      },
      out);
}

std::vector<std::shared_ptr<ILyric>> CollectLyrics(const OrderedObjectList& list) {
  std::vector<std::shared_ptr<ILyric>> lyrics;
  for (const auto& [key, element] : list) {
    const auto* object = AsMusicObject(element);
    // The reported type decides, not the class, so an ILyric that reports another type is passed
    // over.
    if (object && IsOfType(*object, ObjectType::Lyric)) {
      lyrics.push_back(std::dynamic_pointer_cast<ILyric>(element));
    }
  }
  return lyrics;
}

std::vector<std::shared_ptr<ILyric>> CollectSelectedLyrics(const ISelectList& selection) {
  std::vector<std::shared_ptr<ILyric>> lyrics;
  for (const auto& object : selection.GetObjects()) {
    if (object->GetObjectType() == static_cast<int>(ObjectType::Lyric)) {
      lyrics.push_back(std::dynamic_pointer_cast<ILyric>(object));
    }
  }
  return lyrics;
}

MusicObjects CollectSelectedAttachable(const ISelectList& selection) {
  MusicObjects attachable;
  for (const auto& object : selection.GetObjects()) {
    auto musicObject = std::dynamic_pointer_cast<MusicObjectImpl>(object);
    if (musicObject && musicObject->IsAttachable()) attachable.push_back(std::move(musicObject));
  }
  // A stable sort keeps objects at the same tick in the order in which the selection lists them.
  std::ranges::stable_sort(attachable, {}, [](const auto& object) { return object->GetTick(); });
  return attachable;
}

OrderedObjectList::const_iterator EarliestObject(const OrderedObjectList& list) {
  auto earliest = list.end();
  for (auto it = list.begin(); it != list.end(); ++it) {
    const auto* object = AsMusicObject(it->second);
    // The end iterator stands for no candidate yet and has to be tested first, since it must not
    // be dereferenced. A candidate is always a music object, so the second cast cannot give null.
    // The strict comparison keeps the first of several at the same tick.
    if (object && (earliest == list.end() ||
                   object->GetTick() < AsMusicObject(earliest->second)->GetTick())) {
      earliest = it;
    }
  }
  return earliest;
}

OrderedObjectList::const_iterator EarliestExceptInitialClefs(const OrderedObjectList& list) {
  auto earliest = list.end();
  for (auto it = list.begin(); it != list.end(); ++it) {
    const auto* object = AsMusicObject(it->second);
    // A clef at tick 0 is skipped while a clef change at tick 480 still competes. A list holding
    // nothing but initial clefs therefore gives end.
    if (!object || (IsOfType(*object, ObjectType::Clef) && object->GetTick() < 1)) continue;
    if (earliest == list.end() || object->GetTick() < AsMusicObject(earliest->second)->GetTick()) {
      earliest = it;
    }
  }
  return earliest;
}

// Every end is compared, because an object that starts early may finish last: one ending at 1920
// wins over a later one ending at 1440.
Tick LatestEndTick(const OrderedObjectList& list) {
  // Being empty until the first music object, it lets a negative end tick win on its own merit
  // instead of losing to a starting value of 0.
  std::optional<Tick> latest;
  for (const auto& [key, element] : list) {
    const auto* object = AsMusicObject(element);
    if (object && (!latest || object->GetEndTick() > *latest)) latest = object->GetEndTick();
  }
  return latest.value_or(0);
}

// Durations of 480, 240 and 240 give the second element. An empty selection gives end, so check
// before dereferencing.
SelectedObjects::const_iterator ShortestSelected(const ISelectList& selection) {
  const auto& objects = selection.GetObjects();
  const auto duration = [](const std::shared_ptr<ISelectable>& object) -> std::optional<Tick> {
    const auto* musicObject = dynamic_cast<const MusicObjectImpl*>(object.get());
    return musicObject ? std::optional(musicObject->GetDuration()) : std::nullopt;
  };
  // No duration (not a music object) orders before every duration.
  return std::ranges::min_element(objects, {}, duration);
}

DisplayObjects CollectDisplayObjectsInRange(const OrderedObjectList& list,
                                            graphics::OutputDeviceType device,
                                            const PageRangeFn& pageRange) {
  // Asked before the index is consulted, so the callback runs even when the list is empty.
  const auto [first, last] = pageRange();
  DisplayObjects displayObjects;
  // Held in a local for the whole walk, as the positions below have meaning only for this index.
  const auto index = PageWalkIndex::Of(list);
  const auto& objects = index->Objects();
  const std::size_t end = index->AfterLastUpTo(last);
  for (auto position = index->FirstReaching(first); position < end; ++position) {
    MusicObjectImpl& object = *objects[position];
    // The span of positions only narrows the walk; the tick still decides. For a page from 1920 to
    // 3839, an object starting at 1900 is left out even if it lies within the span.
    if (object.GetTick() >= first && object.GetTick() <= last) {
      Append(displayObjects, object.CreateDisplayObjects(device));
    }
  }
  return displayObjects;
}

}  // namespace qv::bl::ObjectListUtils
