#include "qvcore/notes/soundingkeys.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "common/log.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/baraccidentals.h"
#include "qvcore/notes/itie.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/records/iqvcontext.h"

namespace qv {
namespace {

constexpr std::uint8_t kNoteOnKind = 0x90;
// Below every step a note is filed under: the first list key of a tick.
constexpr std::int32_t kLowestFiledStep = -100;
// Each sounds the same whatever the key; the plainer first.
constexpr std::array kOwnAccidentals{accidental::kNatural, accidental::kSharp, accidental::kFlat,
                                     accidental::kDoubleSharp, accidental::kDoubleFlat};

// A note-on of a track: a note that sounds, by itself or inside a tie chain.
bool Sounds(const Note& note) {
  return (note.GetStatus() & 0xF0) == kNoteOnKind && note.GetTrack() != nullptr;
}

}  // namespace

// One pass over the note list in the player's order, with the accidentals held so far.
class SoundingKeys::Walk {
 public:
  struct Place {
    const Note* note;
    const Stave* stave;
    const Track* track;
    Bar bar;
    std::int32_t keyIndex;
    bool continues;  // the note goes on sounding a chain met before
  };

  // A note tied from a note before `start` continues a chain the walk has not met.
  Walk(const SoundingKeys& keys, Tick start) : keys_(keys), start_(start) {}

  // The place of a note that sounds, by itself or in a chain; none for another object.
  [[nodiscard]] std::optional<Place> Enter(const IPersistable* object) const {
    const auto* note = dynamic_cast<const Note*>(object);
    if (note == nullptr || !Sounds(*note)) return std::nullopt;
    const auto stave = note->GetStave();
    return Place{note,
                 stave.get(),
                 note->GetTrack().get(),
                 keys_.BarAround(note->GetTick()).bar,
                 keys_.staveKeys_.At(stave.get(), note->GetTick()),
                 continued_.contains(note->GetId())};
  }

  [[nodiscard]] static std::int32_t KeyOf(const Place& place, AccidentalCode code) {
    return PitchUtils::MidiPitchForNotePitch(place.keyIndex,
                                             NotePitch{place.note->GetPitch(), code}) +
           place.track->GetPitchOffset();
  }

  // The key a note that starts a sound sounds now: its own accidental, else the one its stave
  // shows earlier in its bar.
  [[nodiscard]] std::int32_t Heard(const Place& place) const {
    return KeyOf(place, held_.Read(place.stave, place.note->GetPitch(), place.bar,
                                   place.note->GetTick(), place.note->GetAccidental()));
  }

  // After the note has sounded: the accidental it shows holds, and the notes tied after a note
  // that starts a sound are heard in its key.
  void Leave(const Place& place) {
    const std::optional<std::int32_t> key =
        place.continues ? std::nullopt : std::optional{Heard(place)};
    const Note& note = *place.note;
    if (note.GetShowAccidental()) {
      held_.Hold(place.stave, note.GetPitch(), place.bar, note.GetTick(), note.GetAccidental());
    }
    if (key) FollowChain(note, key);
  }

  // An object read in list order and left; a note tied from before the start of the walk
  // carries that chain on, its key unknown here.
  void Pass(const IPersistable* object) {
    auto place = Enter(object);
    if (!place) return;
    if (!place->continues && TiedFromBefore(*place->note)) {
      continued_.try_emplace(place->note->GetId(), std::nullopt);
      FollowChain(*place->note, std::nullopt);
      place->continues = true;
    }
    Leave(*place);
  }

  // The key of the chain a note continues, when the walk met its first note.
  [[nodiscard]] std::optional<std::int32_t> ChainKey(ObjectId id) const {
    const auto found = continued_.find(id);
    return found == continued_.end() ? std::nullopt : found->second;
  }

  // The note the chain goes on from, when `far` continues its sound.
  [[nodiscard]] std::shared_ptr<const Note> TiedFrom(const Note& far) const {
    const auto tie = far.GetTieLeft();
    auto near = tie ? std::dynamic_pointer_cast<const Note>(tie->GetTieFrom()) : nullptr;
    if (!near || !Sounds(*near) || near->GetTick() >= far.GetTick() || !Links(*near, far)) {
      return nullptr;
    }
    return near;
  }

  [[nodiscard]] bool TiedFromBefore(const Note& note) const {
    const auto near = TiedFrom(note);
    return near && near->GetTick() < start_;
  }

  // An accidental shown in the bar that a reader of the same music could take for this note's.
  void AddSource(const Place& place) {
    sources_[{place.bar, place.note->GetPitch()}].push_back(
        {place.note->GetTick(), place.stave, place.track, place.note});
  }

  // Whether another note's accidental on the note's stave and step, at its tick or written by
  // another track, could be read for it.
  [[nodiscard]] bool Ambiguous(const Place& place) const {
    const auto found = sources_.find({place.bar, place.note->GetPitch()});
    if (found == sources_.end()) return false;
    return std::ranges::any_of(found->second, [&](const Source& source) {
      return source.note != place.note && source.stave == place.stave &&
             (source.tick == place.note->GetTick() || source.track != place.track);
    });
  }

 private:
  struct Source {
    Tick tick;
    const Stave* stave;
    const Track* track;
    const Note* note;
  };

  // The player's tie link: the same step, starting where the near note stops sounding.
  [[nodiscard]] bool Links(const MusicObjectImpl& near, const MusicObjectImpl& far) const {
    const std::int64_t stop = std::int64_t{near.GetSoundingTick()} + near.GetPlayDuration();
    return far.GetPitch() == near.GetPitch() &&
           std::llabs(far.GetSoundingTick() - stop) <= keys_.tieTolerance_;
  }

  // The player's tie chain: the notes linked on from the head, each heard in the chain's key.
  void FollowChain(const Note& head, std::optional<std::int32_t> key) {
    const MusicObjectImpl* current = &head;
    std::shared_ptr<const MusicObjectImpl> kept;
    while (const auto tie = current->GetTieRight()) {
      const auto end = tie->GetTieTo();
      if (!end || end->GetObjectClass() != static_cast<int>(ObjectClass::Note)) break;
      auto far = std::dynamic_pointer_cast<const MusicObjectImpl>(end);
      if (!far || !Links(*current, *far) || !continued_.try_emplace(far->GetId(), key).second) {
        break;
      }
      kept = std::move(far);
      current = kept.get();
    }
  }

  const SoundingKeys& keys_;
  Tick start_;
  BarAccidentals held_;
  std::map<std::pair<Bar, std::int32_t>, std::vector<Source>> sources_;
  // The notes that continue a chain, with the chain's key where the walk met its first note.
  std::unordered_map<ObjectId, std::optional<std::int32_t>> continued_;
};

SoundingKeys::SoundingKeys(const ISong& song, Tick crotchet, bl::TimeSigUtils::Meter meter)
    : song_(song),
      crotchet_(crotchet),
      meter_(meter),
      staveKeys_(StaveKeys::Of(song.GetKeySigList())) {
  const IQVContext* context = song.GetContext();
  if (context != nullptr) tieTolerance_ = context->GetControlFlags().tieTolerance;
}

SoundingKeys SoundingKeys::Of(const ISong& song) {
  return SoundingKeys(song, song.GetCrotchetDuration(),
                      bl::TimeSigUtils::DefaultMeter(song.GetContext()));
}

const SoundingKeys::BarSpan& SoundingKeys::BarAround(Tick tick) const {
  if (tick < lastBar_.start || tick >= lastBar_.next) {
    const auto& globals = song_.GetGlobalsList();
    const auto [numerator, denominator] = meter_;
    const Bar bar = bl::TimeSigUtils::BarForTick(globals, tick, crotchet_, numerator, denominator);
    lastBar_ = {bar, bl::TimeSigUtils::TickForBar(globals, bar, crotchet_, numerator, denominator),
                bl::TimeSigUtils::TickForBar(globals, bar + 1, crotchet_, numerator, denominator)};
  }
  return lastBar_;
}

SoundingKeys::Keys SoundingKeys::Measure() const { return MeasureFromStart(false); }

SoundingKeys::Keys SoundingKeys::MeasureWithTiedNotes() const { return MeasureFromStart(true); }

SoundingKeys::Keys SoundingKeys::MeasureFromStart(bool withTiedNotes) const {
  Keys keys;
  Walk walk(*this, std::numeric_limits<Tick>::min());
  for (const auto& [order, object] : song_.GetNoteList()) {
    const auto place = walk.Enter(object.get());
    if (!place) continue;
    const ObjectId id = place->note->GetId();
    if (!place->continues) {
      keys[id] = walk.Heard(*place);
    } else if (const auto key = walk.ChainKey(id); key && withTiedNotes) {
      keys[id] = *key;
    }
    walk.Leave(*place);
  }
  return keys;
}

int SoundingKeys::Keep(const Keys& keys) const {
  int changed = 0;
  Walk walk(*this, std::numeric_limits<Tick>::min());
  std::vector<std::pair<Walk::Place, std::shared_ptr<Note>>> group;
  const auto keepGroup = [&] {
    // Every accidental shown at the tick first, so that notes struck together see each other.
    for (const auto& [place, note] : group) {
      if (note->GetAccidental() != accidental::kFromKey && note->GetShowAccidental()) {
        walk.AddSource(place);
      }
    }
    for (const auto& [place, note] : group) {
      const auto wanted = keys.find(note->GetId());
      if (!place.continues && note->GetAccidental() == accidental::kFromKey &&
          wanted != keys.end() && (walk.Heard(place) != wanted->second || walk.Ambiguous(place))) {
        const auto* own = std::ranges::find_if(kOwnAccidentals, [&](AccidentalCode code) {
          return Walk::KeyOf(place, code) == wanted->second;
        });
        if (own == kOwnAccidentals.end()) {
          QV_LOG_WARN("note {} cannot sound key {} from its step", note->GetId(), wanted->second);
        } else {
          note->SetPitchAndAccidental({note->GetPitch(), *own});
          note->SetShowAccidental(true);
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
    if (music && !group.empty() && music->GetTick() != group.front().first.note->GetTick()) {
      keepGroup();
    }
    if (const auto place = walk.Enter(object.get())) {
      group.emplace_back(*place, std::dynamic_pointer_cast<Note>(object));
    }
  }
  keepGroup();
  return changed;
}

std::int32_t SoundingKeys::WrittenKey(const Stave* stave, const NotePitch& pitch, Tick tick) const {
  const BarSpan span = BarAround(tick);
  const auto& list = song_.GetNoteList();
  BarAccidentals held;
  for (auto it = list.lower_bound(MakeOrderKey(span.start, kLowestFiledStep)); it != list.end();
       ++it) {
    const auto* music = dynamic_cast<const MusicObjectImpl*>(it->second.get());
    if (music == nullptr) continue;
    if (music->GetTick() >= tick) break;
    const auto* note = dynamic_cast<const Note*>(music);
    if (note != nullptr && Sounds(*note) && note->GetShowAccidental() &&
        note->GetStave().get() == stave) {
      held.Hold(stave, note->GetPitch(), span.bar, note->GetTick(), note->GetAccidental());
    }
  }
  const AccidentalCode code = held.Read(stave, pitch.step, span.bar, tick, pitch.accidental);
  return PitchUtils::MidiPitchForNotePitch(staveKeys_.At(stave, tick), NotePitch{pitch.step, code});
}

std::int32_t SoundingKeys::KeyOfNote(const ISong& song, const Note& note) {
  const SoundingKeys keys = Of(song);
  if (Sounds(note)) return Reader(keys).KeyOf(note) - note.GetTrack()->GetPitchOffset();
  return keys.WrittenKey(note.GetStave().get(), {note.GetPitch(), note.GetAccidental()},
                         note.GetTick());
}

SoundingKeys::Keys SoundingKeys::Within(const Keys& keys, const std::set<StaveBar>& bars) const {
  Keys within;
  for (const auto& [order, object] : song_.GetNoteList()) {
    const auto* note = dynamic_cast<const Note*>(object.get());
    const auto key = note ? keys.find(note->GetId()) : keys.end();
    if (key != keys.end() && bars.contains({note->GetStave().get(), BarOf(note->GetTick())})) {
      within.insert(*key);
    }
  }
  return within;
}

SoundingKeys::Reader::Reader(const SoundingKeys& keys) : keys_(keys) {}

SoundingKeys::Reader::~Reader() = default;

void SoundingKeys::Reader::StartAt(Tick tick) {
  const auto& list = keys_.song_.GetNoteList();
  const Tick barStart = keys_.BarAround(tick).start;
  walk_ = std::make_unique<Walk>(keys_, barStart);
  next_ = list.lower_bound(MakeOrderKey(barStart, kLowestFiledStep));
  changes_ = list.Changes();
}

std::int32_t SoundingKeys::Reader::KeyOf(const Note& note) {
  const auto& list = keys_.song_.GetNoteList();
  const Tick tick = note.GetTick();
  if (!walk_ || tick < asked_ || list.Changes() != changes_) StartAt(tick);
  asked_ = tick;
  for (; next_ != list.end(); ++next_) {
    const auto* music = dynamic_cast<const MusicObjectImpl*>(next_->second.get());
    if (music != nullptr && music->GetTick() >= tick) break;
    walk_->Pass(next_->second.get());
  }
  const auto place = walk_->Enter(&note);
  if (!place) return note.GetPitch();
  if (place->continues) {
    if (const auto key = walk_->ChainKey(note.GetId())) return *key;
    return KeyOfChain(note);
  }
  return walk_->TiedFromBefore(note) ? KeyOfChain(note) : walk_->Heard(*place);
}

std::int32_t SoundingKeys::Reader::KeyOfChain(const Note& note) const {
  std::shared_ptr<const Note> first;
  for (auto near = walk_->TiedFrom(note); near; near = walk_->TiedFrom(*near)) first = near;
  if (!first) return note.GetPitch();
  return Reader(keys_).KeyOf(*first);
}

}  // namespace qv
