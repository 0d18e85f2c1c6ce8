#include "qvcore/edits/songmerge.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "notifier/inotifier.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundoable.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/track.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/symbols/ipagetext.h"
#include "qvcore/symbols/keysig.h"

namespace qv {
namespace {

// A replaced signature leaves on purpose: recorded for undo, with no "attempt detach" line.

class Merger {
 public:
  // `heard`: the key each note of the source sounds there.
  Merger(std::shared_ptr<ISong> target, Tick offset, INotifier* notifier, IUndoManager* undoManager,
         SoundingKeys::Keys heard)
      : target_(std::move(target)),
        offset_(offset),
        notifier_(notifier),
        undoManager_(undoManager),
        heard_(std::move(heard)) {}

  // Where a merged key signature lands, the target's notes keep what they sound; where it only
  // takes the place of the same key, no key changes.
  void KeysChangeWith(const OrderedObjectList& from, const OrderedObjectList& to) const {
    for (const auto& object : MusicObjects(from)) {
      const auto stave = TargetStave(*object);
      if (stave && object->GetTick() != kNoTick && dynamic_cast<const KeySig*>(object.get()) &&
          !ReplacesTheSameKey(*object, to)) {
        target_->KeyChangesFrom(*stave, TargetTick(*object));
      }
    }
  }

  // Each loop stops only between two objects: undo takes back the objects moved so far. Room
  // for them is made once, in the list and in what keeps the notes' sounds. The source list
  // stays as it is meanwhile: it is walked as it stands.
  void MoveAll(const OrderedObjectList& from, OrderedObjectList& to) {
    to.reserve(to.size() + from.size());
    target_->ExpectRecords(from.size(), UndoKind::Added);
    for (const auto& [key, element] : from) {
      auto* object = element->AsMusicObject();
      if (object == nullptr) continue;
      RunningOperation::StopPoint();
      const auto heard = KeyArriving(*object);
      Prepare(*object);
      to.insert({object->GetOrderKey(), element});
      if (heard) SoundAsHeard(*heard->first, heard->second);
    }
  }

  // Detaches, with undo, every target object that an object of `from` takes the place of. Undo
  // puts each back before the object that stood behind it under its order key, so those stay
  // where they are. A key signature that takes the place of its own key changes none.
  void DetachReplaced(const OrderedObjectList& from, OrderedObjectList& to) {
    for (const auto& object : MusicObjects(from)) {
      RunningOperation::StopPoint();
      if (object->GetTick() == kNoTick) continue;
      const bool keyChanges = !ReplacesTheSameKey(*object, to);
      while (auto replaced = FindReplaced(*object, to)) {
        if (keyChanges) {
          target_->DetachFromList(replaced, kQuietDetach);
        } else {
          bl::ListUtils::Detach(to, notifier_, undoManager_, replaced, true);
        }
      }
    }
  }

  void MoveTexts(const TextList& from, int page) {
    for (const auto& text : from) {
      RunningOperation::StopPoint();
      if (!text) continue;
      Rehome(*text, text->GetStave(), TargetTrack(*text));
      target_->GetTextList().push_back(text);
      // Recorded as added before its page is set: the setter's snapshot would otherwise mark
      // it as changed in this operation, and undo would only give back its old page.
      AnnounceAndRecord(*text);
      if (auto* onPage = dynamic_cast<IPageText*>(text.get());
          onPage != nullptr && onPage->GetOnPages() > 0) {
        onPage->SetOnPages(page);
      }
    }
  }

 private:
  static std::vector<std::shared_ptr<MusicObjectImpl>> MusicObjects(const OrderedObjectList& list) {
    std::vector<std::shared_ptr<MusicObjectImpl>> objects;
    objects.reserve(list.size());
    for (const auto& [key, element] : list) {
      if (auto object = std::dynamic_pointer_cast<MusicObjectImpl>(element)) {
        objects.push_back(std::move(object));
      }
    }
    return objects;
  }

  [[nodiscard]] Tick TargetTick(const MusicObjectImpl& object) const {
    return object.GetTick() == kNoTick ? kNoTick : object.GetTick() + offset_;
  }

  // The target's stave of the same name, else its stave numbered 0, else none; looked up once
  // for each stave of the source.
  [[nodiscard]] std::shared_ptr<Stave> TargetStave(const MusicObjectImpl& object) const {
    const auto stave = object.GetStave();
    if (!stave) return nullptr;
    const auto [found, first] = staves_.try_emplace(stave.get());
    if (first) {
      const auto& staves = target_->GetStaves();
      found->second = bl::StaveListUtils::FindByName(staves, stave->GetName());
      if (!found->second) found->second = bl::StaveListUtils::FindByNumber(staves, 0);
    }
    return found->second;
  }

  // The target's track of the same name, else its first track; none when it has no tracks.
  // Looked up once for each track of the source.
  [[nodiscard]] std::shared_ptr<Track> TargetTrack(const MusicObjectImpl& object) const {
    const auto track = object.GetTrack();
    if (!track) return nullptr;
    const auto [found, first] = tracks_.try_emplace(track.get());
    if (first) {
      const auto& tracks = target_->GetTracks();
      found->second = bl::TrackListUtils::FindByName(tracks, track->GetName());
      if (!found->second) found->second = bl::TrackListUtils::First(tracks);
    }
    return found->second;
  }

  [[nodiscard]] std::shared_ptr<IPersistable> FindReplaced(const MusicObjectImpl& incoming,
                                                           const OrderedObjectList& to) const {
    const Tick tick = TargetTick(incoming);
    const auto stave = TargetStave(incoming);
    const auto found = to.FindFirstAtTick(tick, [&](const auto& element) {
      const auto* existing = dynamic_cast<const MusicObjectImpl*>(element.second.get());
      return existing != nullptr && bl::ListUtils::TakesPlaceOf(incoming, tick, stave, *existing);
    });
    return found == to.end() ? nullptr : found->second;
  }

  // Whether the incoming key signature takes the place of target ones only, each of its key:
  // the key its stave reads stays as it was.
  [[nodiscard]] bool ReplacesTheSameKey(const MusicObjectImpl& incoming,
                                        const OrderedObjectList& to) const {
    const auto* key = dynamic_cast<const KeySig*>(&incoming);
    if (key == nullptr) return false;
    const Tick tick = TargetTick(incoming);
    const auto stave = TargetStave(incoming);
    bool replaces = false;
    const auto otherKey = to.FindFirstAtTick(tick, [&](const auto& element) {
      const auto* existing = dynamic_cast<const MusicObjectImpl*>(element.second.get());
      if (existing == nullptr || !bl::ListUtils::TakesPlaceOf(incoming, tick, stave, *existing)) {
        return false;
      }
      replaces = true;
      const auto* replaced = dynamic_cast<const KeySig*>(existing);
      return replaced == nullptr ||
             replaced->GetKeySigDetails().keySigType != key->GetKeySigDetails().keySigType;
    });
    return replaces && otherKey == to.end();
  }

  void Rehome(MusicObjectImpl& object, const std::shared_ptr<Stave>& stave,
              const std::shared_ptr<Track>& track) const {
    object.SetId(NewObjectId());
    object.SetLinks(target_, stave, track);
  }

  static bool TakesTrack(const MusicObjectImpl& object) {
    const auto listType = static_cast<ListType>(object.GetListType());
    return listType == ListType::Notes || listType == ListType::Extras ||
           listType == ListType::Text;
  }

  // An object that takes no track keeps the link it has.
  void Prepare(MusicObjectImpl& object) {
    Rehome(object, TargetStave(object),
           TakesTrack(object) ? TargetTrack(object) : object.GetTrack());
    object.SetTickRaw(TargetTick(object));
    AnnounceAndRecord(object);
  }

  // A note of the source with the key it sounds there, less its track's offset there and
  // with the offset of the track it lands on; none for another object.
  [[nodiscard]] std::optional<std::pair<Note*, std::int32_t>> KeyArriving(
      MusicObjectImpl& object) const {
    auto* note = dynamic_cast<Note*>(&object);
    if (note == nullptr) return std::nullopt;
    const auto key = heard_.find(object.GetId());
    const auto from = object.GetTrack();
    const auto to = TargetTrack(object);
    if (key == heard_.end() || !from || !to) return std::nullopt;
    return std::pair{note, key->second - from->GetPitchOffset() + to->GetPitchOffset()};
  }

  // A merged note sounds what it sounded in the source: an accidental it carried hidden only
  // for that is taken off, and a shown one is given where its new bar would read another.
  void SoundAsHeard(Note& note, std::int32_t key) const {
    if (note.GetAccidental() != accidental::kFromKey && !note.GetShowAccidental()) {
      note.SetPitchAndAccidental({note.GetPitch(), accidental::kFromKey});
    }
    target_->SoundAs(note.GetId(), key);
  }

  // Every merged object is announced and recorded, so undo takes all of the merge back.
  void AnnounceAndRecord(MusicObjectImpl& object) const {
    notifier_->Notify(ActionType::Added, &object);
    const int operation = undoManager_->GetOperation();
    if (undoManager_->IsEnabled() && !object.ChangedInOperation(operation)) {
      undoManager_->GetUndo().Register(object.shared_from_this(), nullptr, {});
      object.MarkAddedInOperation(operation);
    }
  }

  std::shared_ptr<ISong> target_;
  Tick offset_;
  INotifier* notifier_;
  IUndoManager* undoManager_;
  SoundingKeys::Keys heard_;
  // The target's stave and track each stave and track of the source lands on: the target's
  // staves and tracks stay as they are during a merge.
  mutable std::unordered_map<const Stave*, std::shared_ptr<Stave>> staves_;
  mutable std::unordered_map<const Track*, std::shared_ptr<Track>> tracks_;
};

}  // namespace

std::shared_ptr<ISong> MergeSong(std::shared_ptr<ISong> target, ISong* source, Tick tick, int page,
                                 const Filter* /*filter*/, INotifier* notifier,
                                 IUndoManager* undoManager) {
  if (!target) return nullptr;
  if (source == nullptr) return target;
  const Tick offset = tick - source->GetFirstObjectTick().value_or(0);
  Merger merger(target, offset, notifier, undoManager, SoundingKeys::Of(*source).Measure());
  // The target's notes a merged key signature changes are read before the merged notes
  // arrive: those sound what they sounded in the source whatever key they land in.
  merger.KeysChangeWith(source->GetKeySigList(), target->GetKeySigList());
  merger.MoveAll(source->GetNoteList(), target->GetNoteList());
  merger.MoveAll(source->GetExtrasList(), target->GetExtrasList());
  merger.DetachReplaced(source->GetGlobalsList(), target->GetGlobalsList());
  merger.MoveAll(source->GetGlobalsList(), target->GetGlobalsList());
  merger.DetachReplaced(source->GetKeySigList(), target->GetKeySigList());
  merger.MoveAll(source->GetKeySigList(), target->GetKeySigList());
  merger.MoveTexts(source->GetTextList(), page);
  return target;
}

namespace bl::SongUtils {
namespace {

void RemoveFromList(OrderedObjectList& list,
                    const std::function<bool(const std::shared_ptr<MusicObjectImpl>&)>& predicate) {
  std::vector<const IPersistable*> doomed;
  for (const auto& [key, element] : list) {
    if (predicate(std::dynamic_pointer_cast<MusicObjectImpl>(element))) {
      doomed.push_back(element.get());
    }
  }
  for (const IPersistable* object : doomed) {
    if (auto position = list.FindObject(object); position != list.end()) list.erase(position);
  }
}

}  // namespace

void RemoveObjectsIf(
    const std::shared_ptr<ISong>& song,
    const std::function<bool(const std::shared_ptr<MusicObjectImpl>&)>& predicate) {
  RemoveFromList(song->GetNoteList(), predicate);
  RemoveFromList(song->GetExtrasList(), predicate);
  RemoveFromList(song->GetKeySigList(), predicate);
  RemoveFromList(song->GetGlobalsList(), predicate);
  std::erase_if(song->GetTextList(), [&](const std::shared_ptr<MusicObjectImpl>& text) {
    return text && predicate(text);
  });
}

}  // namespace bl::SongUtils
}  // namespace qv
