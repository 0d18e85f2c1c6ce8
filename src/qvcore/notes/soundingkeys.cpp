#include "qvcore/notes/soundingkeys.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/log.h"
#include "qvcore/context/iqvcontext.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/itie.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/pitchutils.h"

namespace qv {
namespace {

constexpr std::uint8_t kNoteOnKind = 0x90;
// Each sounds the same whatever the key; the plainer first.
constexpr std::array kOwnAccidentals{accidental::kNatural, accidental::kSharp, accidental::kFlat,
                                     accidental::kDoubleSharp, accidental::kDoubleFlat};

}  // namespace

// One pass over the note list in the player's order, with the accidentals held so far.
class SoundingKeys::Walk {
 public:
  struct Place {
    std::shared_ptr<Note> note;
    const Stave* stave;
    const Track* track;
    Bar bar;
    std::int32_t keyIndex;
  };

  explicit Walk(const SoundingKeys& keys) : keys_(keys) {}

  // The note's place; none for an object that starts no sound of its own.
  std::optional<Place> Enter(const std::shared_ptr<IPersistable>& object) const {
    auto note = std::dynamic_pointer_cast<Note>(object);
    if (!note || (note->GetStatus() & 0xF0) != kNoteOnKind) return std::nullopt;
    const auto track = note->GetTrack();
    if (!track || continued_.contains(note->GetId())) return std::nullopt;
    const auto stave = note->GetStave();
    const auto& song = keys_.song_;
    const Bar bar =
        bl::TimeSigUtils::BarForTick(song.GetGlobalsList(), note->GetTick(), keys_.crotchet_,
                                     keys_.meter_.numerator, keys_.meter_.denominator);
    const std::int32_t keyIndex = keys_.staveKeys_.At(stave.get(), note->GetTick());
    return Place{std::move(note), stave.get(), track.get(), bar, keyIndex};
  }

  [[nodiscard]] static std::int32_t KeyOf(const Place& place, AccidentalCode code) {
    return PitchUtils::MidiPitchForNotePitch(place.keyIndex,
                                             NotePitch{place.note->GetPitch(), code}) +
           place.track->GetPitchOffset();
  }

  // The key the note sounds now: its own accidental, else the one held in its bar.
  [[nodiscard]] std::int32_t Heard(const Place& place) const {
    AccidentalCode code = place.note->GetAccidental();
    if (code == accidental::kFromKey) {
      const auto held = held_.find({place.stave, place.note->GetPitch()});
      if (held != held_.end() && held->second.first == place.bar) code = held->second.second;
    }
    return KeyOf(place, code);
  }

  // After the note has sounded: its accidental holds, and the notes tied after it are heard in it.
  void Leave(const Place& place) {
    if (const AccidentalCode code = place.note->GetAccidental(); code != accidental::kFromKey) {
      held_[{place.stave, place.note->GetPitch()}] = {place.bar, code};
    }
    FollowChain(*place.note);
  }

  // A written accidental of the bar that a reader of the same music could take for this note's.
  void AddSource(const Place& place) {
    sources_[{place.bar, place.note->GetPitch()}].push_back(
        {place.note->GetTick(), place.stave, place.track, place.note.get()});
  }

  [[nodiscard]] bool Ambiguous(const Place& place) const {
    const auto found = sources_.find({place.bar, place.note->GetPitch()});
    if (found == sources_.end()) return false;
    for (const auto& source : found->second) {
      if (source.note == place.note.get()) continue;
      const bool sameStave = source.stave == place.stave;
      const bool sameTrack = source.track == place.track;
      if (!sameStave && !sameTrack) continue;
      if (source.tick == place.note->GetTick() || !sameStave || !sameTrack) return true;
    }
    return false;
  }

 private:
  struct Source {
    Tick tick;
    const Stave* stave;
    const Track* track;
    const Note* note;
  };

  // The player's tie chain: notes of the same step, each starting where the last one ends.
  void FollowChain(const Note& head) {
    const MusicObjectImpl* current = &head;
    Tick start = head.GetSoundingTick();
    std::shared_ptr<const MusicObjectImpl> kept;
    while (const auto tie = current->GetTieRight()) {
      const auto end = tie->GetTieTo();
      if (!end || end->GetObjectClass() != static_cast<int>(ObjectClass::Note)) break;
      const auto far = std::dynamic_pointer_cast<const MusicObjectImpl>(end);
      if (!far) break;
      const Tick stop = start + current->GetPlayDuration();
      const Tick farStart = far->GetSoundingTick();
      if (std::llabs(std::int64_t{farStart} - stop) > keys_.tieTolerance_) break;
      if (far->GetPitch() != current->GetPitch() || !continued_.insert(far->GetId()).second) break;
      kept = far;
      current = kept.get();
      start = farStart;
    }
  }

  const SoundingKeys& keys_;
  std::map<std::pair<const Stave*, std::int32_t>, std::pair<Bar, std::int32_t>> held_;
  std::map<std::pair<Bar, std::int32_t>, std::vector<Source>> sources_;
  std::unordered_set<ObjectId> continued_;
};

SoundingKeys::SoundingKeys(const ISong& song, Tick crotchet, bl::TimeSigUtils::Meter meter)
    : song_(song),
      crotchet_(crotchet),
      meter_(meter),
      staveKeys_(StaveKeys::Of(song.GetKeySigList())) {
  const IQVContext* context = song.GetContext();
  if (context != nullptr) tieTolerance_ = context->GetControlFlags().tieTolerance;
}

SoundingKeys::Keys SoundingKeys::Measure() const {
  Keys keys;
  Walk walk(*this);
  for (const auto& [order, object] : song_.GetNoteList()) {
    const auto place = walk.Enter(object);
    if (!place) continue;
    keys[place->note->GetId()] = walk.Heard(*place);
    walk.Leave(*place);
  }
  return keys;
}

int SoundingKeys::Keep(const Keys& keys) const {
  int changed = 0;
  Walk walk(*this);
  std::vector<Walk::Place> group;
  const auto keepGroup = [&] {
    // Every written accidental of the tick first, so that notes struck together see each other.
    for (const auto& place : group) {
      if (place.note->GetAccidental() != accidental::kFromKey) walk.AddSource(place);
    }
    for (const auto& place : group) {
      const auto wanted = keys.find(place.note->GetId());
      if (place.note->GetAccidental() == accidental::kFromKey && wanted != keys.end() &&
          (walk.Heard(place) != wanted->second || walk.Ambiguous(place))) {
        const auto* own = std::ranges::find_if(kOwnAccidentals, [&](AccidentalCode code) {
          return Walk::KeyOf(place, code) == wanted->second;
        });
        if (own == kOwnAccidentals.end()) {
          QV_LOG_WARN("note {} cannot sound key {} from its step", place.note->GetId(),
                      wanted->second);
        } else {
          place.note->SetPitchAndAccidental({place.note->GetPitch(), *own});
          walk.AddSource(place);
          ++changed;
        }
      }
      walk.Leave(place);
    }
    group.clear();
  };
  for (const auto& [order, object] : song_.GetNoteList()) {
    // The group before is finished first: its tie chains decide which notes here continue them.
    const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
    if (music && !group.empty() && music->GetTick() != group.front().note->GetTick()) keepGroup();
    if (auto place = walk.Enter(object)) group.push_back(std::move(*place));
  }
  keepGroup();
  return changed;
}

}  // namespace qv
