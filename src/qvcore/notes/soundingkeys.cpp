#include "qvcore/notes/soundingkeys.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <map>
#include <typeinfo>
#include <utility>
#include <vector>

#include "common/log.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/links.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/objectservices.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/baraccidentals.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr std::uint8_t kNoteOnKind = 0x90;
// Each sounds the same whatever the key; the plainer first.
constexpr std::array kOwnAccidentals{accidental::kNatural, accidental::kSharp, accidental::kFlat,
                                     accidental::kDoubleSharp, accidental::kDoubleFlat};

bool IsNoteOn(const Note& note) { return (note.GetStatus() & 0xF0) == kNoteOnKind; }

// A note-on of a track: a note that sounds, by itself or inside a tie chain.
bool Sounds(const Note& note) { return IsNoteOn(note) && note.GetTrack() != nullptr; }

// The stave and track of music objects read one after another: the objects of one stave and
// track share one services record, whose links are looked up once. The records met last are
// kept, so that the notes of a few tracks struck together, one after another, are looked up
// once each too.
class Owners {
 public:
  struct Of {
    const Stave* stave = nullptr;
    const Track* track = nullptr;
  };

  [[nodiscard]] const Of& Find(const MusicObjectImpl& object) {
    const ObjectServices* services = &object.GetServices();
    for (std::size_t i = 0; i < used_; ++i) {
      if (kept_[i].services == services) return kept_[i].owners;
    }
    Kept& kept = kept_[next_];
    next_ = (next_ + 1) % kept_.size();
    used_ = std::max(used_, next_ == 0 ? kept_.size() : next_);
    kept = {services, Look(object)};
    return kept.owners;
  }

  // The stave and track of one object, looked up.
  [[nodiscard]] static Of Look(const MusicObjectImpl& object) {
    const ObjectServices& services = object.GetServices();
    return {services.stave.lock().get(), services.track.lock().get()};
  }

 private:
  // Enough for the tracks of most songs.
  static constexpr std::size_t kKept = 8;
  struct Kept {
    const ObjectServices* services = nullptr;
    Of owners;
  };
  std::array<Kept, kKept> kept_{};
  std::size_t used_ = 0;
  std::size_t next_ = 0;  // the place the next record takes, the oldest once all are used
};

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
    const auto* note = AsNote(object);
    // Sounds(*note), the track found through the note's owners.
    if (note == nullptr || !IsNoteOn(*note)) return std::nullopt;
    const Owners::Of& owners = owners_.Find(*note);
    if (owners.track == nullptr) return std::nullopt;
    const Tick tick = note->GetTick();
    return Place{note,
                 owners.stave,
                 owners.track,
                 keys_.BarAround(tick).bar,
                 keys_.staveKeys_.At(owners.stave, tick),
                 !continued_.empty() && continued_.contains(note->GetId())};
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
    Leave(place, place.continues ? std::nullopt : std::optional{Heard(place)});
  }
  // The same for a note whose key (Heard, none for one that continues a chain) is known.
  void Leave(const Place& place, std::optional<std::int32_t> key) {
    const Note& note = *place.note;
    if (note.GetShowAccidental()) {
      held_.Hold(place.stave, note.GetPitch(), place.bar, note.GetTick(), note.GetAccidental());
    }
    if (key) FollowChain(note, key);
  }

  // Enter for a walk that starts inside the song: a note tied from before the start of the
  // walk carries that chain on, its key unknown here.
  [[nodiscard]] std::optional<Place> Arrive(const IPersistable* object) {
    auto place = Enter(object);
    if (place && !place->continues && TiedFromBefore(*place->note)) {
      continued_.try_emplace(place->note->GetId(), std::nullopt);
      FollowChain(*place->note, std::nullopt);
      place->continues = true;
    }
    return place;
  }

  // An object read in list order and left.
  void Pass(const IPersistable* object) {
    if (const auto place = Arrive(object)) Leave(*place);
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
  mutable Owners owners_;
  BarAccidentals held_;
  std::map<std::pair<Bar, std::int32_t>, std::vector<Source>> sources_;
  // The notes that continue a chain, with the chain's key where the walk met its first note.
  std::unordered_map<ObjectId, std::optional<std::int32_t>> continued_;
};

SoundingKeys::SoundingKeys(const ISong& song, Tick crotchet, bl::TimeSigUtils::Meter meter)
    : song_(song),
      crotchet_(crotchet),
      meter_(meter),
      staveKeys_(StaveKeys::Of(song.GetKeySigList())),
      globalsChanges_(song.GetGlobalsList().Changes()) {
  const IQVContext* context = song.GetContext();
  if (context != nullptr) tieTolerance_ = context->GetControlFlags().tieTolerance;
}

SoundingKeys SoundingKeys::Of(const ISong& song) {
  return SoundingKeys(song, song.GetCrotchetDuration(),
                      bl::TimeSigUtils::DefaultMeter(song.GetContext()));
}

SoundingKeys SoundingKeys::Renewed() const {
  SoundingKeys renewed = Of(song_);
  if (renewed.crotchet_ == crotchet_ && renewed.meter_.numerator == meter_.numerator &&
      renewed.meter_.denominator == meter_.denominator &&
      renewed.globalsChanges_ == globalsChanges_) {
    renewed.lastBar_ = lastBar_;
  }
  return renewed;
}

const SoundingKeys::BarSpan& SoundingKeys::BarAround(Tick tick) const {
  if (tick < lastBar_.start || tick >= lastBar_.next) {
    const auto [numerator, denominator] = meter_;
    const auto [bar, start, next] = bl::TimeSigUtils::BarTicksForTick(
        song_.GetGlobalsList(), tick, crotchet_, numerator, denominator);
    lastBar_ = {bar, start, next};
  }
  return lastBar_;
}

SoundingKeys::BarSpan SoundingKeys::SpanOfBar(Bar bar) const {
  const auto& globals = song_.GetGlobalsList();
  const auto [numerator, denominator] = meter_;
  return {bar, bl::TimeSigUtils::TickForBar(globals, bar, crotchet_, numerator, denominator),
          bl::TimeSigUtils::TickForBar(globals, bar + 1, crotchet_, numerator, denominator)};
}

SoundingKeys::Keys SoundingKeys::Measure(const Unwritten& unwritten) const {
  return MeasureFromStart(nullptr, unwritten);
}

SoundingKeys::Keys SoundingKeys::MeasureWithTiedNotes() const {
  Keys chains;
  Keys keys = MeasureFromStart(&chains, {});
  keys.merge(chains);
  return keys;
}

SoundingKeys::Keys SoundingKeys::Measure(Keys& chains) const {
  return MeasureFromStart(&chains, {});
}

SoundingKeys::Keys SoundingKeys::Measure(Tick from, Tick to, const Unwritten& unwritten) const {
  Keys keys;
  MeasureRange(keys, FirstAt(from), from, to, nullptr, unwritten);
  return keys;
}

SoundingKeys::Keys SoundingKeys::MeasureFromStart(Keys* chains, const Unwritten& unwritten) const {
  Keys keys;
  // A key for about each element, without rehashing them all as the keys grow.
  keys.reserve(song_.GetNoteList().size());
  MeasureRange(keys, song_.GetNoteList().begin(), std::numeric_limits<Tick>::min(),
               std::numeric_limits<Tick>::max(), chains, unwritten);
  return keys;
}

void SoundingKeys::MeasureRange(Keys& keys, OrderedObjectList::const_iterator first, Tick start,
                                Tick to, Keys* chains, const Unwritten& unwritten) const {
  Walk walk(*this, start);
  for (auto it = first; it != song_.GetNoteList().end(); ++it) {
    const auto* music = MusicObjectOf(it->second.get());
    if (music != nullptr && music->GetTick() >= to) break;
    const auto* note = AsNote(it->second.get());
    if (note != nullptr && unwritten && unwritten(*note)) continue;
    const auto place = walk.Arrive(it->second.get());
    if (!place) continue;
    const ObjectId id = place->note->GetId();
    if (!place->continues) {
      keys[id] = walk.Heard(*place);
    } else if (const auto key = chains != nullptr ? walk.ChainKey(id) : std::nullopt) {
      (*chains)[id] = *key;
    }
    walk.Leave(*place);
  }
}

int SoundingKeys::Keep(const Keys& keys) const {
  return KeepRange(keys, song_.GetNoteList().begin(), std::numeric_limits<Tick>::min(),
                   std::numeric_limits<Tick>::max());
}

int SoundingKeys::Keep(const Keys& keys, Tick from, Tick to) const {
  return KeepRange(keys, FirstAt(from), from, to);
}

// Notes met in list order and kept a tick at a time, so that notes struck together see each
// other's accidentals.
class SoundingKeys::KeepWalk {
 public:
  KeepWalk(const SoundingKeys& keys, Tick start, const Wanted& wanted)
      : walk_(keys, start), wanted_(wanted) {}

  // The music object met next; the notes of the tick before are kept first, as their tie
  // chains decide which notes here continue them.
  void Meet(IPersistable& object, Tick tick) {
    if (!group_.empty() && tick != group_.front().first.note->GetTick()) KeepGroup();
    if (const auto place = walk_.Arrive(&object)) {
      group_.emplace_back(*place, static_cast<Note*>(&object));
    }
  }

  // How many notes were changed, once the last tick is kept.
  int Finish() {
    KeepGroup();
    return changed_;
  }

 private:
  void KeepGroup() {
    // Every accidental shown at the tick first.
    for (const auto& [place, note] : group_) {
      if (note->GetAccidental() != accidental::kFromKey && note->GetShowAccidental()) {
        walk_.AddSource(place);
      }
    }
    for (const auto& [place, note] : group_) {
      walk_.Leave(place, place.continues ? std::nullopt : std::optional{Kept(place, *note)});
    }
    group_.clear();
  }

  // The key a note that starts a sound sounds once kept: the one wanted, given an accidental of
  // its own where it would read another key or another note's accidental (Ambiguous).
  std::int32_t Kept(const Walk::Place& place, Note& note) {
    const std::int32_t heard = walk_.Heard(place);
    if (note.GetAccidental() != accidental::kFromKey) return heard;
    const auto wanted = wanted_(note);
    if (!wanted || (heard == *wanted && !walk_.Ambiguous(place))) return heard;
    return GiveOwnAccidental(place, note, *wanted) ? *wanted : heard;
  }

  // Whether the note changed.
  bool GiveOwnAccidental(const Walk::Place& place, Note& note, std::int32_t key) {
    const auto* own = std::ranges::find_if(
        kOwnAccidentals, [&](AccidentalCode code) { return Walk::KeyOf(place, code) == key; });
    if (own == kOwnAccidentals.end()) {
      QV_LOG_WARN("note {} cannot sound key {} from its step", note.GetId(), key);
      return false;
    }
    note.SetPitchAndAccidental({note.GetPitch(), *own});
    note.SetShowAccidental(true);
    walk_.AddSource(place);
    ++changed_;
    return true;
  }

  Walk walk_;
  const Wanted& wanted_;
  std::vector<std::pair<Walk::Place, Note*>> group_;
  int changed_ = 0;
};

int SoundingKeys::KeepRange(const Keys& keys, OrderedObjectList::const_iterator first, Tick start,
                            Tick to) const {
  const Wanted wanted = [&keys](const Note& note) -> std::optional<std::int32_t> {
    const auto key = keys.find(note.GetId());
    if (key == keys.end()) return std::nullopt;
    return key->second;
  };
  KeepWalk walk(*this, start, wanted);
  for (auto it = first; it != song_.GetNoteList().end(); ++it) {
    const auto* music = MusicObjectOf(it->second.get());
    if (music == nullptr) continue;
    if (music->GetTick() >= to) break;
    walk.Meet(*it->second, music->GetTick());
  }
  return walk.Finish();
}

std::optional<std::int32_t> SoundingKeys::PlainKey(const Note& note) const {
  if (!IsNoteOn(note)) return std::nullopt;
  const Owners::Of owners = Owners::Look(note);
  if (owners.track == nullptr) return std::nullopt;
  const Walk::Place place{
      &note, owners.stave, owners.track, 0, staveKeys_.At(owners.stave, note.GetTick()), false};
  return Walk::KeyOf(place, note.GetAccidental());
}

bool SoundingKeys::ShowsOwnAccidental(const Note& note) {
  return note.GetShowAccidental() && note.GetAccidental() != accidental::kFromKey;
}

bool SoundingKeys::MarksItsLine(const Note& note) {
  const Links& links = note.GetLinks();
  return ShowsOwnAccidental(note) || links.tieLeft != nullptr || links.tieRight != nullptr;
}

std::vector<SoundingKeys::Line> SoundingKeys::LinesOf(const BarNotes& notes,
                                                      const Unwritten& unwritten) const {
  // Room for the lines of a bar of four parts without growing it line by line.
  constexpr std::size_t kLinesReserved = 8;
  std::vector<Line> lines;
  lines.reserve(kLinesReserved);
  Owners owners;
  for (const Note* note : notes) {
    if (unwritten && unwritten(*note)) continue;
    const std::int32_t step = note->GetPitch();
    // A bar holds few lines: a look along them costs less than keeping them in order.
    auto line = std::ranges::find(lines, step, &Line::step);
    if (line == lines.end()) line = lines.insert(line, Line{step});
    if (MarksItsLine(*note)) line->plain = false;
    if (IsNoteOn(*note) && owners.Find(*note).track != nullptr) ++line->sounding;
  }
  std::ranges::sort(lines, {}, &Line::step);
  return lines;
}

template <typename Visit>
void SoundingKeys::ForEachNoteOfStave(const BarSpan& bar, ObjectId stave, Visit visit) const {
  const auto& list = song_.GetNoteList();
  // No object of a tick before the bar's end is filed after the last key of that tick.
  const OrderKey last = MakeOrderKey(bar.next - 1, std::numeric_limits<std::int16_t>::max());
  Owners owners;
  for (auto it = FirstAt(bar.start); it != list.end() && it->first <= last; ++it) {
    ++walkedForStaves_;
    const Note* note = AsNote(it->second.get());
    if (note == nullptr) continue;
    if (const Tick tick = note->GetTick(); tick < bar.start || tick >= bar.next) continue;
    const Owners::Of& of = owners.Find(*note);
    if (of.stave != nullptr && of.stave->GetId() == stave) visit(*note, of.track != nullptr);
  }
}

void SoundingKeys::LinesOf(const BarSpan& bar, ObjectId stave, const Unwritten& unwritten,
                           StaveLines& lines) const {
  lines.sounding = 0;
  lines.notPlain.clear();
  ForEachNoteOfStave(bar, stave, [&](const Note& note, bool ofTrack) {
    if (unwritten && unwritten(note)) return;
    if (MarksItsLine(note)) lines.notPlain.push_back(note.GetPitch());
    if (ofTrack && IsNoteOn(note)) ++lines.sounding;
  });
  std::ranges::sort(lines.notPlain);
  const auto repeated = std::ranges::unique(lines.notPlain);
  lines.notPlain.erase(repeated.begin(), repeated.end());
}

std::size_t SoundingKeys::SoundingOn(const BarNotes& notes, std::int32_t step,
                                     const Unwritten& unwritten) {
  return static_cast<std::size_t>(std::ranges::count_if(notes, [&](const Note* note) {
    return note->GetPitch() == step && !(unwritten && unwritten(*note)) && Sounds(*note);
  }));
}

bool SoundingKeys::ShowsNoAccidental(const BarNotes& notes, std::int32_t step) {
  return std::ranges::none_of(notes, [step](const Note* note) {
    return note->GetPitch() == step && ShowsOwnAccidental(*note);
  });
}

const Note* SoundingKeys::AsNote(const IPersistable* object) {
  // No class derives from Note, whose objects are all of the note class: the type alone tells,
  // without a search of the bases.
  return object != nullptr && typeid(*object) == typeid(Note) ? static_cast<const Note*>(object)
                                                              : nullptr;
}

SoundingKeys::BarNotes SoundingKeys::NotesOfStave(const BarSpan& bar, ObjectId stave) const {
  // Room for a stave's notes in a bar of quavers in four parts, without growing it note by note.
  constexpr std::size_t kNotesReserved = 32;
  BarNotes notes;
  notes.reserve(kNotesReserved);
  NotesOfStave(bar, stave, notes);
  return notes;
}

void SoundingKeys::NotesOfStave(const BarSpan& bar, ObjectId stave, BarNotes& notes) const {
  notes.clear();
  const auto& list = song_.GetNoteList();
  if (gatheredAt_ && *gatheredAt_ != list.Changes()) NotesMayMove();
  if (!gatheredAt_ && walkedForStaves_ < list.size()) {
    ForEachNoteOfStave(bar, stave, [&notes](const Note& note, bool) {
      notes.push_back(const_cast<Note*>(&note));
    });
    return;
  }
  gatheredAt_ = list.Changes();
  const std::span<const NotesByStave::Entry> entries = byStave_.All(list, stave);
  const OrderKey first = FirstOrderKeyAt(bar.start);
  const OrderKey last = MakeOrderKey(bar.next - 1, std::numeric_limits<std::int16_t>::max());
  for (auto it = std::ranges::partition_point(
           entries, [first](const NotesByStave::Entry& entry) { return entry.key < first; });
       it != entries.end() && it->key <= last; ++it) {
    if (const Tick tick = it->note->GetTick(); tick >= bar.start && tick < bar.next) {
      notes.push_back(const_cast<Note*>(it->note));
    }
  }
}

void SoundingKeys::NotesMayMove() const {
  gatheredAt_.reset();
  byStave_.Forget();
  walkedForStaves_ = 0;
}

std::size_t SoundingKeys::Measure(const BarSpan& bar, const BarNotes& notes, std::int32_t step,
                                  const Unwritten& unwritten, Keys& into) const {
  std::size_t measured = 0;
  Walk walk(*this, bar.start);
  for (const Note* note : notes) {
    if (note->GetPitch() != step || (unwritten && unwritten(*note))) continue;
    const auto place = walk.Arrive(note);
    if (!place) continue;
    std::optional<std::int32_t> key;
    if (!place->continues) {
      key = walk.Heard(*place);
      into.try_emplace(note->GetId(), *key);
      ++measured;
    }
    walk.Leave(*place, key);
  }
  return measured;
}

int SoundingKeys::Keep(const BarSpan& bar, const BarNotes& notes, std::int32_t step,
                       const Wanted& wanted) const {
  KeepWalk walk(*this, bar.start, wanted);
  for (Note* note : notes) {
    if (note->GetPitch() == step) walk.Meet(*note, note->GetTick());
  }
  return walk.Finish();
}

OrderedObjectList::const_iterator SoundingKeys::FirstAt(Tick tick) const {
  return song_.GetNoteList().lower_bound(FirstOrderKeyAt(tick));
}

std::int32_t SoundingKeys::WrittenKey(const Stave* stave, const NotePitch& pitch, Tick tick,
                                      const Note* leftOut) const {
  const BarSpan span = BarAround(tick);
  const auto& list = song_.GetNoteList();
  BarAccidentals held;
  for (auto it = FirstAt(span.start); it != list.end(); ++it) {
    const auto* music = MusicObjectOf(it->second.get());
    if (music == nullptr) continue;
    if (music->GetTick() >= tick) break;
    const auto* note = AsNote(it->second.get());
    if (note != nullptr && note != leftOut && Sounds(*note) && note->GetShowAccidental() &&
        note->GetStave().get() == stave) {
      held.Hold(stave, note->GetPitch(), span.bar, note->GetTick(), note->GetAccidental());
    }
  }
  const AccidentalCode code = held.Read(stave, pitch.step, span.bar, tick, pitch.accidental);
  return PitchUtils::MidiPitchForNotePitch(staveKeys_.At(stave, tick), NotePitch{pitch.step, code});
}

std::optional<std::int32_t> SoundingKeys::OffsetOf(const Note& note) {
  if (!Sounds(note)) return std::nullopt;
  return note.GetTrack()->GetPitchOffset();
}

std::int32_t SoundingKeys::KeyOfNote(const ISong& song, const Note& note) {
  const SoundingKeys keys = Of(song);
  if (Sounds(note)) return Reader(keys).KeyOf(note) - note.GetTrack()->GetPitchOffset();
  return keys.WrittenKey(note.GetStave().get(), {note.GetPitch(), note.GetAccidental()},
                         note.GetTick());
}

SoundingKeys::Keys SoundingKeys::Within(const Keys& keys, const std::set<StaveBar>& bars) const {
  Keys within;
  std::set<Bar> spans;
  for (const auto& [stave, bar] : bars) spans.insert(bar);
  for (const Bar bar : spans) {
    const BarSpan span = SpanOfBar(bar);
    for (auto it = FirstAt(span.start); it != song_.GetNoteList().end(); ++it) {
      const auto* music = MusicObjectOf(it->second.get());
      if (music != nullptr && music->GetTick() >= span.next) break;
      const auto* note = AsNote(it->second.get());
      const auto key = note ? keys.find(note->GetId()) : keys.end();
      if (key != keys.end() && bars.contains({note->GetStave().get(), bar})) within.insert(*key);
    }
  }
  return within;
}

SoundingKeys::Reader::Reader(const SoundingKeys& keys) : keys_(keys) {}

SoundingKeys::Reader::~Reader() = default;

void SoundingKeys::Reader::StartAt(Tick tick) {
  const Tick barStart = keys_.BarAround(tick).start;
  walk_ = std::make_unique<Walk>(keys_, barStart);
  next_ = keys_.FirstAt(barStart);
  changes_ = keys_.song_.GetNoteList().Changes();
}

std::int32_t SoundingKeys::Reader::KeyOf(const Note& note) {
  const auto& list = keys_.song_.GetNoteList();
  const Tick tick = note.GetTick();
  if (!walk_ || tick < asked_ || list.Changes() != changes_) StartAt(tick);
  asked_ = tick;
  for (; next_ != list.end(); ++next_) {
    const auto* music = MusicObjectOf(next_->second.get());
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
