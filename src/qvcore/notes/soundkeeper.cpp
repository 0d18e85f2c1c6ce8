#include "qvcore/notes/soundkeeper.h"

#include <set>

#include "common/log.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/note.h"

namespace qv {

void SoundKeeper::Open(const ISong& song, std::uint64_t recorded) {
  before_ = PlacesOf(song);
  heard_ = SoundingKeys::Of(song).Measure();
  declared_.clear();
  keyChanges_.clear();
  recorded_ = recorded;
}

void SoundKeeper::Close() {
  before_.reset();
  heard_.clear();
  declared_.clear();
  keyChanges_.clear();
}

void SoundKeeper::SoundAs(ObjectId id, std::int32_t key) {
  if (IsOpen()) declared_[id] = key;
}

void SoundKeeper::KeyChanges(ObjectId stave, Tick from, Tick until) {
  if (IsOpen()) keyChanges_.push_back({stave, from, until});
}

int SoundKeeper::Keep(const ISong& song, std::uint64_t recorded) {
  if (!IsOpen() || recorded == recorded_) return 0;
  recorded_ = recorded;
  const SoundingKeys after = SoundingKeys::Of(song);
  const SoundingKeys::Keys keep = KeysToKeep(after, PlacesOf(song));
  if (keep.empty()) return 0;
  const int changed = after.Keep(keep);
  if (changed > 0) QV_LOG_DEBUG("{} notes given the accidental of their key", changed);
  return changed;
}

SoundKeeper::Places SoundKeeper::PlacesOf(const ISong& song) {
  Places places;
  places.reserve(song.GetNoteList().size());
  for (const auto& [order, object] : song.GetNoteList()) {
    if (const auto* note = dynamic_cast<const Note*>(object.get())) {
      places[note->GetId()] = {note->GetStave().get(), note->GetTick(),
                               NotePitch{note->GetPitch(), note->GetAccidental()},
                               note->GetShowAccidental()};
    }
  }
  return places;
}

// The bars where a note came, went, moved or was re-spelt, or whose key changed; there every
// note keeps its key but one whose pitch the operation set, which sounds what the operation said.
SoundingKeys::Keys SoundKeeper::KeysToKeep(const SoundingKeys& after, const Places& now) const {
  std::set<SoundingKeys::StaveBar> touched;
  const auto touch = [&](const Place& place) {
    touched.insert({place.stave, after.BarOf(place.tick)});
  };
  for (const auto& [id, place] : *before_) {
    const auto found = now.find(id);
    if (found == now.end() || !(found->second == place)) touch(place);
  }
  for (const auto& [id, place] : now) {
    const auto found = before_->find(id);
    if (found == before_->end() || !(found->second == place)) touch(place);
  }
  for (const KeyChange& change : keyChanges_) {
    for (const auto& [id, place] : now) {
      if (place.stave != nullptr && place.stave->GetId() == change.stave &&
          place.tick >= change.from && place.tick < change.until) {
        touch(place);
      }
    }
  }
  SoundingKeys::Keys keep;
  for (const auto& [id, place] : now) {
    if (!touched.contains({place.stave, after.BarOf(place.tick)})) continue;
    if (const auto declared = declared_.find(id); declared != declared_.end()) {
      keep.insert(*declared);
      continue;
    }
    const auto was = before_->find(id);
    const auto key = heard_.find(id);
    if (was != before_->end() && was->second.pitch == place.pitch && key != heard_.end()) {
      keep.insert(*key);
    }
  }
  return keep;
}

}  // namespace qv
