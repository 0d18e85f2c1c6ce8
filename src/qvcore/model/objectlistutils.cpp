#include "qvcore/model/objectlistutils.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/pagewalkindex.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/records/outputdevicetype.h"
#include "qvcore/symbols/ilyric.h"
#include "qvcore/symbols/iornament.h"
#include "qvcore/symbols/keysig.h"

namespace qv::bl::ObjectListUtils {

namespace {

constexpr int kAfterTouchKind = static_cast<int>(ObjectType::AfterTouch);
constexpr int kRestKind = static_cast<int>(ObjectType::Rest);
constexpr int kOtherOrnamentKind = static_cast<int>(ObjectType::OrnamentSymbol);
constexpr int kOrnamentKind = static_cast<int>(ObjectType::Ornament);

const MusicObjectImpl* AsMusicObject(const std::shared_ptr<IPersistable>& object) {
  return dynamic_cast<const MusicObjectImpl*>(object.get());
}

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
  if (kind == kAfterTouchKind) {
    const auto* note = dynamic_cast<const Note*>(&object);
    return note ? note->GetAfterTouchCount() : 0;
  }
  if (kind == kRestKind || kind == kOtherOrnamentKind) {
    if (object.GetObjectType() != kOrnamentKind) return 0;
    const auto* ornament = dynamic_cast<const IOrnament*>(&object);
    const bool isRest = ornament && ornament->IsRest();
    return isRest == (kind == kRestKind) ? 1 : 0;
  }
  return object.GetObjectType() == kind ? 1 : 0;
}

template <typename Accept>
std::int64_t CountIf(const OrderedObjectList& list, Accept accept) {
  std::int64_t count = 0;
  for (const auto& [key, element] : list) {
    if (const auto* object = AsMusicObject(element)) count += accept(*object);
  }
  return count;
}

template <typename Accept>
void AppendIf(const OrderedObjectList& list, Accept accept, SelectedObjects& out) {
  for (const auto& [key, element] : list) {
    const auto* object = AsMusicObject(element);
    if (object && accept(*object)) {
      out.push_back(std::dynamic_pointer_cast<ISelectable>(element));
    }
  }
}

bool IsNoteOn(const MusicObjectImpl& object, const std::shared_ptr<Track>& track,
              const std::shared_ptr<Stave>& stave) {
  return IsOfType(object, ObjectType::Note) && object.GetTrack() == track &&
         object.GetStave() == stave;
}

// Display: visible on display and metafile; printer: printable. Any other device shows nothing.
bool IsShownOn(const Stave& stave, graphics::OutputDeviceType device) {
  using graphics::OutputDeviceType;
  if (device == OutputDeviceType::Display || device == OutputDeviceType::Metafile) {
    return stave.IsVisible();
  }
  return device == OutputDeviceType::Printer && stave.IsPrintable();
}

void Append(DisplayObjects& to, DisplayObjects&& from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// The earliest tick a ruler of the layout holds; the walks start from the song's start, and
// an object that draws only on its ruler cannot draw before this tick.
Tick FirstRulerTick(const Layout& layout) {
  std::optional<Tick> first;
  for (const auto& ruler : layout.GetRulers()) {
    if (ruler) first = std::min(first.value_or(ruler->GetStartTick()), ruler->GetStartTick());
  }
  return first.value_or(kNoTick);
}

bool IsBeforeItsRuler(const MusicObjectImpl& object, Tick firstRulerTick) {
  return object.GetTick() < firstRulerTick && object.DrawsOnlyOnItsRuler();
}

// A track walk's steps for one object: without a stave it always shows; with one, when the
// stave is shown on the device and the ruler holds it.
void AppendIfShown(DisplayObjects& displayObjects, MusicObjectImpl& object,
                   graphics::OutputDeviceType device, const Ruler* ruler) {
  const auto stave = object.GetStave();
  if (!stave || (IsShownOn(*stave, device) && ruler && ruler->ContainsStave(stave))) {
    Append(displayObjects, object.CreateDisplayObjects(device));
  }
}

// The positions, ascending, a walk of the list from its start up to the page's last tick has
// to ask: objects without a stave and those of the staves in the current ruler's range, up to
// the first object past the page; of those that draw only on their own system, none before the
// earliest tick a ruler holds.
PageWalkIndex::Positions PagePositions(const PageWalkIndex& index, const Layout& layout,
                                       const Ruler* ruler, Tick firstRulerTick, Tick last,
                                       graphics::OutputDeviceType device) {
  const std::size_t end = index.FirstPast(last);
  const std::size_t start = index.FirstReaching(firstRulerTick);
  PageWalkIndex::Positions positions;
  const auto take = [&](const PageWalkIndex::StavePositions& own) {
    const auto before = [](std::size_t bound) {
      return [bound](PageWalkIndex::Position position) { return position < bound; };
    };
    const auto anywhereEnd = std::ranges::partition_point(own.anywhere, before(end));
    positions.insert(positions.end(), own.anywhere.begin(), anywhereEnd);
    const auto onRulerStart = std::ranges::partition_point(own.onItsRuler, before(start));
    const auto onRulerEnd = std::ranges::partition_point(own.onItsRuler, before(end));
    if (onRulerStart < onRulerEnd) positions.insert(positions.end(), onRulerStart, onRulerEnd);
  };
  take(index.OnStave(nullptr));
  if (ruler) {
    for (const auto& stave : layout.StavesInRange(*ruler)) {
      if (IsShownOn(*stave, device)) take(index.OnStave(stave.get()));
    }
  }
  std::ranges::sort(positions);
  const auto repeated = std::ranges::unique(positions);
  positions.erase(repeated.begin(), repeated.end());
  return positions;
}

// A walk of the list from its start up to the page's last tick, handing visit each object it
// asks with the current ruler. Objects the walk would pass without drawing (other staves,
// earlier systems) are not visited. Nothing is visited when the layout has no rulers.
template <typename Visit>
void WalkUpToPageEnd(const Layout& layout, const PageRangeFn& pageRange,
                     const OrderedObjectList& list, graphics::OutputDeviceType device,
                     Visit visit) {
  const Tick last = pageRange().second;
  if (!layout.HasRulers()) return;
  const auto ruler = layout.GetCurrentRuler();
  const Tick firstRulerTick = FirstRulerTick(layout);
  const auto index = PageWalkIndex::Of(list);
  for (const auto position :
       PagePositions(*index, layout, ruler.get(), firstRulerTick, last, device)) {
    MusicObjectImpl& object = *index->Objects()[position];
    if (!IsBeforeItsRuler(object, firstRulerTick)) visit(object, ruler.get());
  }
}

int KeyIndexAt(const OrderedObjectList& keySigs, Tick tick, const Stave* stave) {
  if (!stave) return KeySigUtils::kCMajor;
  const auto keySig = KeySigUtils::KeySigForTick(keySigs, tick, stave);
  return keySig ? keySig->GetKeySigDetails().keySigType : KeySigUtils::kCMajor;
}

}  // namespace

std::int64_t CountOnStave(const OrderedObjectList& list, const std::shared_ptr<Stave>& stave) {
  return CountIf(list, [&](const MusicObjectImpl& object) { return OnStave(object, stave); });
}

std::int64_t CountOnTrack(const OrderedObjectList& list, const std::shared_ptr<Track>& track) {
  return CountIf(list, [&](const MusicObjectImpl& object) { return OnTrack(object, track); });
}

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
    return count != 0 && OnStave(object, stave) && OnTrack(object, track) ? count : 0;
  });
}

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
  std::ranges::stable_sort(attachable, {}, [](const auto& object) { return object->GetTick(); });
  return attachable;
}

std::vector<int> CollectSoundingPitches(const ISong& song, const std::shared_ptr<Track>& track) {
  // What each note sounds, an accidental earlier in its bar counted.
  const SoundingKeys::Keys keys = SoundingKeys::Of(song).MeasureWithTiedNotes();
  std::vector<int> pitches;
  for (const auto& [key, element] : song.GetNoteList()) {
    const auto* note = dynamic_cast<const Note*>(element.get());
    if (!note || note->GetTrack() != track) continue;
    const auto heard = keys.find(note->GetId());
    if (heard != keys.end()) {
      pitches.push_back(heard->second);
      continue;
    }
    const auto stave = note->GetStave();
    const int keyIndex = KeyIndexAt(song.GetKeySigList(), note->GetTick(), stave.get());
    const int offset = track ? track->GetPitchOffset() : 0;
    pitches.push_back(offset + PitchUtils::MidiPitchForNotePitch(
                                   keyIndex, NotePitch{note->GetPitch(), note->GetAccidental()}));
  }
  return pitches;
}

OrderedObjectList::const_iterator EarliestObject(const OrderedObjectList& list) {
  auto earliest = list.end();
  for (auto it = list.begin(); it != list.end(); ++it) {
    const auto* object = AsMusicObject(it->second);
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
    if (!object || (IsOfType(*object, ObjectType::Clef) && object->GetTick() < 1)) continue;
    if (earliest == list.end() || object->GetTick() < AsMusicObject(earliest->second)->GetTick()) {
      earliest = it;
    }
  }
  return earliest;
}

Tick LatestEndTick(const OrderedObjectList& list) {
  std::optional<Tick> latest;
  for (const auto& [key, element] : list) {
    const auto* object = AsMusicObject(element);
    if (object && (!latest || object->GetEndTick() > *latest)) latest = object->GetEndTick();
  }
  return latest.value_or(0);
}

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
  const auto [first, last] = pageRange();
  DisplayObjects displayObjects;
  const auto index = PageWalkIndex::Of(list);
  const auto& objects = index->Objects();
  const std::size_t end = index->AfterLastUpTo(last);
  for (auto position = index->FirstReaching(first); position < end; ++position) {
    MusicObjectImpl& object = *objects[position];
    if (object.GetTick() >= first && object.GetTick() <= last) {
      Append(displayObjects, object.CreateDisplayObjects(device));
    }
  }
  return displayObjects;
}

DisplayObjects CollectTrackDisplayObjects(const Layout& layout, const PageRangeFn& pageRange,
                                          const OrderedObjectList& list,
                                          graphics::OutputDeviceType device,
                                          const std::shared_ptr<Track>& track) {
  DisplayObjects objects;
  WalkUpToPageEnd(layout, pageRange, list, device,
                  [&](MusicObjectImpl& object, const Ruler* ruler) {
                    if (OnTrack(object, track)) AppendIfShown(objects, object, device, ruler);
                  });
  return objects;
}

std::vector<TrackDisplayObjects> CollectPageDisplayObjectsByTrack(
    const Layout& layout, const PageRangeFn& pageRange, const OrderedObjectList& list,
    graphics::OutputDeviceType device, const std::function<bool(const Track&)>& takes) {
  std::vector<TrackDisplayObjects> byTrack;
  std::unordered_map<const Track*, std::size_t> slots;
  WalkUpToPageEnd(layout, pageRange, list, device,
                  [&](MusicObjectImpl& object, const Ruler* ruler) {
                    const auto track = object.GetTrack();
                    if (!track || !takes(*track)) return;
                    const auto [slot, added] = slots.try_emplace(track.get(), byTrack.size());
                    if (added) byTrack.push_back({track.get(), {}});
                    AppendIfShown(byTrack[slot->second].objects, object, device, ruler);
                  });
  return byTrack;
}

void BeamEachSelected(const ISelectList& selection,
                      const std::shared_ptr<MusicObjectImpl>& receiver, const LinkWarningFn& warn) {
  // The receiver is among the selected, and a note beamed to itself is refused with a warning.
  for (const auto& object : selection.GetObjects()) {
    auto musicObject = std::dynamic_pointer_cast<MusicObjectImpl>(object);
    if (musicObject && musicObject != receiver && musicObject->CanBeam()) {
      receiver->AddBeam(musicObject, true, warn);
    }
  }
}

}  // namespace qv::bl::ObjectListUtils
