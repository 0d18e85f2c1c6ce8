#include "qvcore/notes/soundkeeper.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <span>
#include <vector>

#include "common/log.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundoable.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/clefkeyindex.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/keysig.h"

namespace qv {

void SoundKeeper::Open(const ISong& song, std::uint64_t recorded) {
  Close();
  song_ = &song;
  crotchet_ = song.GetCrotchetDuration();
  meter_ = bl::TimeSigUtils::DefaultMeter(song.GetContext());
  recorded_ = recorded;
}

namespace {

// Emptied with its buckets after a large operation, which leaves none for the next to clear;
// a small one keeps them for the next.
template <typename Map>
void Empty(Map& map) {
  constexpr std::size_t kBucketsKept = 64;
  if (map.bucket_count() > kBucketsKept) {
    map = {};
  } else if (!map.empty()) {
    map.clear();
  }
}

// The same for a vector's room.
template <typename T>
void Empty(std::vector<T>& room) {
  constexpr std::size_t kKept = 64;
  if (room.capacity() > kKept) {
    room = {};
  } else {
    room.clear();
  }
}

// A few nodes of a map emptied, their values cleared by `clear`, kept in `spare` for the next
// operation to fill without allocating.
template <typename Map, typename Clear>
void EmptyKeepingNodes(Map& map, std::vector<typename Map::node_type>& spare, Clear clear) {
  constexpr std::size_t kNodesKept = 4;
  while (!map.empty() && spare.size() < kNodesKept) {
    spare.push_back(map.extract(map.begin()));
    clear(spare.back().mapped());
  }
  if (!map.empty()) map.clear();
}

// Files the value under the key, in a spare node if one is left.
template <typename Map, typename Value>
void Put(Map& map, std::vector<typename Map::node_type>& spare, const typename Map::key_type& key,
         Value&& value) {
  if (spare.empty()) {
    map.insert_or_assign(key, std::forward<Value>(value));
    return;
  }
  typename Map::node_type node = std::move(spare.back());
  spare.pop_back();
  node.key() = key;
  node.mapped() = std::forward<Value>(value);
  const auto [position, inserted, left] = map.insert(std::move(node));
  if (!inserted) position->second = std::move(left.mapped());
}

}  // namespace

void SoundKeeper::Close() {
  song_ = nullptr;
  sounding_.reset();
  // The notes touched are let go.
  EmptyKeepingNodes(touched_, spareTouched_, [](Touched& touched) { touched = {}; });
  Empty(touched_);
  touchedBefore_ = 0;
  Empty(heard_);
  Empty(lent_);
  allHeard_ = false;
  Empty(declared_);
  Empty(touchedLines_);
  Empty(touchedOn_);
  Empty(unheard_);
  EmptyKeepingNodes(measured_, spareMeasured_,
                    [](Measurement& measurement) { measurement.notPlain.clear(); });
  keyLines_.clear();
  keyChangesRead_.clear();
  ahead_ = {};
  keyChangeReads_ = 0;
  alone_.reset();
  barsBefore_.reset();
  notesMeasured_ = 0;
}

void SoundKeeper::Touch(UndoKind kind, const IUndoable& object) {
  if (!IsOpen()) return;
  const auto objectClass = static_cast<ObjectClass>(object.GetObjectClass());
  if (objectClass == ObjectClass::Note) {
    ahead_.Forget();
    if (sounding_) sounding_->NotesMayMove();
  } else {
    MeasureAlone();
  }
  if (objectClass == ObjectClass::Track) {
    // Its offset may change.
    HearPlainLines();
    return;
  }
  if (objectClass != ObjectClass::Note && objectClass != ObjectClass::TimeSig &&
      objectClass != ObjectClass::KeySig) {
    return;
  }
  // Each of these classes is a music object.
  const auto& music = static_cast<const MusicObjectImpl&>(object);
  if (music.GetSongLink().lock().get() != song_) return;
  if (objectClass == ObjectClass::Note) {
    // A stand-in of the note class that is no Note holds no pitch to keep.
    if (const auto* note = SoundingKeys::AsNote(&music)) TouchNote(kind, *note);
  } else if (objectClass == ObjectClass::TimeSig) {
    HearPlainLines();
    MeasureAll(Sounding());
    sounding_.reset();
  } else {
    HearPlainLines();
    sounding_.reset();
  }
}

void SoundKeeper::SoundAs(ObjectId id, std::int32_t key) {
  if (!IsOpen()) return;
  if (const auto touched = touched_.find(id); touched != touched_.end()) {
    touched->second.declared = key;
    if (!declared_.empty()) declared_.erase(id);
  } else {
    declared_[id] = key;
  }
}

const SoundKeys& SoundKeeper::HearAll(SoundKeys keys) {
  const bool untouched =
      touched_.empty() && measured_.empty() && keyLines_.empty() && !barsBefore_ && heard_.empty();
  if (!IsOpen() || !untouched) {
    lent_ = std::move(keys);
    return lent_;
  }
  heard_ = std::move(keys);
  allHeard_ = true;
  notesMeasured_ += heard_.size();
  return heard_;
}

// The notes of each bar a deletion has not reached yet are heard note by note when it reaches
// the bar; notes added or changed leave no key to hear (a change of every note hears them all
// at once, HearAll).
void SoundKeeper::Expect(std::size_t count, UndoKind kind) {
  if (!IsOpen()) return;
  touched_.reserve(touched_.size() + count);
  CountWork(Work::KeeperRoomReserved, count);
  if (kind == UndoKind::Deleted) {
    heard_.reserve(heard_.size() + count);
    CountWork(Work::KeeperRoomReserved, count);
  }
}

// A stave's notes from the tick on read once in an operation: those that come later are touched
// themselves. The notes of every stave from there on are gathered in one walk, shared by the key
// changes of the others.
void SoundKeeper::KeyChanges(ObjectId stave, Tick from, Tick until) {
  if (KeyChangesRead(stave, from, until)) return;
  const SoundingKeys& sounding = Sounding();
  const auto notes = ahead_.Of(song_->GetNoteList(), sounding.FirstAt(from), stave, until);
  keyChangeReads_ += notes.size();
  for (const NotesByStave::Entry& entry : notes) {
    const LineBar line = LineBarOf(PlaceOf(*entry.note, sounding), sounding);
    if (const StaveBar staveBar{line.stave, line.bar}; !Measured(staveBar)) {
      Measure(sounding, staveBar, false);
    }
    keyLines_.insert(line);
  }
  keyChangesRead_[stave].insert_or_assign(from, std::max(until, KeyChangesReadUntil(stave, from)));
}

bool SoundKeeper::KeyChangesRead(ObjectId stave, Tick from, Tick until) const {
  return until <= KeyChangesReadUntil(stave, from);
}

Tick SoundKeeper::KeyChangesReadUntil(ObjectId stave, Tick from) const {
  const auto ranges = keyChangesRead_.find(stave);
  if (ranges == keyChangesRead_.end()) return std::numeric_limits<Tick>::min();
  const auto after = ranges->second.upper_bound(from);
  if (after == ranges->second.begin()) return std::numeric_limits<Tick>::min();
  return std::prev(after)->second;
}

void SoundKeeper::KeyChangesFrom(const Stave& stave, Tick tick) {
  if (!IsOpen()) return;
  MeasureAlone();
  HearPlainLines();
  const auto index = ClefKeyIndex::Of(song_->GetKeySigList());
  const auto& keys = index->KeySigsOn(&stave);
  const auto next =
      std::ranges::find_if(keys, [&](const KeySig* key) { return key->GetTick() > tick; });
  KeyChanges(stave.GetId(), tick,
             next == keys.end() ? std::numeric_limits<Tick>::max() : (*next)->GetTick());
}

int SoundKeeper::Keep(const IUndo& undo) {
  if (!IsOpen()) return 0;
  if (MeterChanged()) {
    // Bar lines the undo recording does not see moved: measured as they stood.
    const SoundingKeys before(*song_, crotchet_, meter_);
    HearPlainLines(&before);
    MeasureAll(before);
    crotchet_ = song_->GetCrotchetDuration();
    meter_ = bl::TimeSigUtils::DefaultMeter(song_->GetContext());
  } else if (undo.UndoCount() == recorded_) {
    return 0;
  }
  // Bar lines stay while no time signature was recorded: the keys measured before know them.
  const SoundingKeys after = sounding_ ? sounding_->Renewed() : SoundingKeys::Of(*song_);
  sounding_.reset();
  if (alone_ && KeptAlone(after)) {
    recorded_ = undo.UndoCount();
    return 0;
  }
  MeasureAlone(&after);
  TouchedLines(after);
  const std::vector<StaveBarLines> read = StaveBarsToRead(after, touchedLines_, touchedOn_);
  // Every stave-bar is measured before any is kept; the notes of one are read again to keep
  // it, so that those of only one stave-bar are held at a time.
  for (const StaveBarLines& staveBar : read) {
    if (!Measured(staveBar.staveBar)) {
      after.NotesOfStave(staveBar.span, staveBar.staveBar.stave, barNotes_);
      Measure(after, staveBar.span, barNotes_, staveBar.staveBar);
    }
  }
  int changed = 0;
  for (const StaveBarLines& staveBar : read) {
    after.NotesOfStave(staveBar.span, staveBar.staveBar.stave, barNotes_);
    changed += KeepLines(after, staveBar.span, barNotes_, staveBar.lines);
  }
  if (changed > 0) QV_LOG_DEBUG("{} notes given the accidental of their key", changed);
  recorded_ = undo.UndoCount();
  return changed;
}

// The lines of one stave in one bar, neighbours in `lines`, read in one pass over the bar
// unless each is kept from its touched notes.
std::vector<SoundKeeper::StaveBarLines> SoundKeeper::StaveBarsToRead(
    const SoundingKeys& after, std::span<const LineBar> lines, const TouchedOn& touchedOn) const {
  const bool declaredTouched = std::ranges::all_of(
      declared_, [this](const auto& declared) { return touched_.contains(declared.first); });
  const auto keptAsItIs = [&](const LineBar& line) {
    return ReadPlain(line) &&
           PlainKeptAsItIs(after, std::ranges::equal_range(touchedOn, line, {}, &OnLine::line),
                           declaredTouched);
  };
  std::vector<StaveBarLines> read;
  for (auto first = lines.begin(); first != lines.end();) {
    const StaveBar staveBar{first->stave, first->bar};
    const auto end = std::find_if(first, lines.end(), [&](const LineBar& line) {
      return line.stave != staveBar.stave || line.bar != staveBar.bar;
    });
    const std::span<const LineBar> group(first, end);
    first = end;
    if (Measured(staveBar) && std::ranges::all_of(group, keptAsItIs)) continue;
    read.push_back({staveBar, group, after.SpanOf(staveBar.bar)});
  }
  return read;
}

const SoundingKeys& SoundKeeper::Sounding() {
  if (!sounding_) sounding_.emplace(SoundingKeys::Of(*song_));
  return *sounding_;
}

SoundKeeper::Place SoundKeeper::PlaceOf(const Note& note, const SoundingKeys& sounding) {
  Place place = WrittenPlace(note);
  place.bar = sounding.SpanOf(place.tick).start;
  return place;
}

SoundKeeper::Place SoundKeeper::WrittenPlace(const Note& note) {
  const auto stave = note.GetStave();
  return {stave ? stave->GetId() : 0, note.GetTick(), 0,
          NotePitch{note.GetPitch(), note.GetAccidental()}, note.GetShowAccidental()};
}

std::optional<SoundKeeper::Place> SoundKeeper::PlaceNow(const Note& note,
                                                        const SoundingKeys& now) const {
  if (!song_->GetNoteList().Contains(&note)) return std::nullopt;
  return PlaceOf(note, now);
}

// A place's bar is found again only when bar lines moved since it was taken: the touched notes
// of a large deletion, met in no order, would each look their bar up afresh.
SoundKeeper::LineBar SoundKeeper::LineBarOf(const Place& place,
                                            const SoundingKeys& sounding) const {
  const Tick bar = barsBefore_ ? sounding.SpanOf(place.tick).start : place.bar;
  return {place.stave, bar, place.pitch.step};
}

// Its line measured before the note changes or goes; a note added is no part of it.
void SoundKeeper::TouchNote(UndoKind kind, const Note& note) {
  if (touched_.contains(note.GetId())) return;
  auto shared = std::static_pointer_cast<const Note>(note.shared_from_this());
  if (MayTouchAlone(note)) {
    TouchAlone(kind, note, std::move(shared));
    return;
  }
  const SoundingKeys& sounding = Sounding();
  MeasureAlone(&sounding);
  const Place place = PlaceOf(note, sounding);
  const LineBar line = LineBarOf(place, sounding);
  const StaveBar staveBar{line.stave, line.bar};
  if (kind == UndoKind::Added) {
    Put(touched_, spareTouched_, note.GetId(),
        Touched{std::move(shared), std::nullopt, std::nullopt, std::nullopt});
    if (!Measured(staveBar)) Measure(sounding, staveBar);
    return;
  }
  if (!Measured(staveBar)) Measure(sounding, staveBar);
  ++touchedBefore_;
  // Read plain with its line, untouched until now.
  const auto plainKey = ReadPlain(line) ? sounding.PlainKey(note) : std::nullopt;
  Put(touched_, spareTouched_, note.GetId(),
      Touched{std::move(shared), place, plainKey, std::nullopt});
}

bool SoundKeeper::MayTouchAlone(const Note& note) const {
  return touched_.empty() && measured_.empty() && keyLines_.empty() && !barsBefore_ && !allHeard_ &&
         !SoundingKeys::MarksItsLine(note);
}

void SoundKeeper::TouchAlone(UndoKind kind, const Note& note, std::shared_ptr<const Note> shared) {
  Alone alone;
  std::optional<Place> before;
  if (kind != UndoKind::Added) {
    before = WrittenPlace(note);
    alone = {note.GetStave(), SoundingKeys::OffsetOf(note)};
    ++touchedBefore_;
  }
  Put(touched_, spareTouched_, note.GetId(),
      Touched{std::move(shared), before, std::nullopt, std::nullopt});
  alone_ = std::move(alone);
}

void SoundKeeper::MeasureAlone(const SoundingKeys* barLines) {
  if (!alone_) return;
  const SoundingKeys& sounding = barLines != nullptr ? *barLines : Sounding();
  Touched& touched = touched_.begin()->second;
  touched.keyBefore = KeyBeforeAlone(sounding);
  alone_.reset();
  std::optional<Place>& before = touched.before;
  if (!before) return;
  before->bar = sounding.SpanOf(before->tick).start;
  if (const StaveBar staveBar{before->stave, before->bar}; !Measured(staveBar)) {
    Measure(sounding, staveBar);
  }
}

std::optional<std::int32_t> SoundKeeper::KeyBeforeAlone(const SoundingKeys& sounding) const {
  const Touched& touched = touched_.begin()->second;
  if (!touched.before || !alone_->offset) return std::nullopt;
  return sounding.WrittenKey(alone_->stave.get(), touched.before->pitch, touched.before->tick,
                             touched.note.get()) +
         *alone_->offset;
}

// Its key before is read only when it is wanted in it: a note re-pitched reads no bar.
bool SoundKeeper::KeptAlone(const SoundingKeys& after) {
  Touched& touched = touched_.begin()->second;
  const Note& note = *touched.note;
  const bool declaredAlone = std::ranges::all_of(
      declared_, [&note](const auto& declared) { return declared.first == note.GetId(); });
  if (!declaredAlone) return false;
  if (!song_->GetNoteList().Contains(&note)) return true;
  if (SoundingKeys::MarksItsLine(note)) return false;
  const NotePitch pitch{note.GetPitch(), note.GetAccidental()};
  if (touched.before && touched.before->pitch == pitch) touched.keyBefore = KeyBeforeAlone(after);
  const auto wanted = Wanted(note, false, after);
  const auto offset = SoundingKeys::OffsetOf(note);
  if (!wanted || !offset) return true;
  return after.WrittenKey(note.GetStave().get(), pitch, note.GetTick()) + *offset == *wanted;
}

bool SoundKeeper::Measured(const StaveBar& staveBar) const {
  return allHeard_ || barsBefore_.has_value() || measured_.contains(staveBar);
}

bool SoundKeeper::ReadPlain(const LineBar& line) const {
  if (allHeard_ || barsBefore_) return false;
  const auto found = measured_.find({line.stave, line.bar});
  return found != measured_.end() && !found->second.heard &&
         !std::ranges::binary_search(found->second.notPlain, line.step);
}

// The notes are collected only when a line is measured note by note.
void SoundKeeper::Measure(const SoundingKeys& sounding, const StaveBar& staveBar, bool plainKept) {
  const SoundingKeys::BarSpan span = sounding.SpanOf(staveBar.bar);
  if (!plainKept) {
    sounding.NotesOfStave(span, staveBar.stave, barNotes_);
    Measure(sounding, span, barNotes_, staveBar, plainKept);
    return;
  }
  CountWork(Work::StaveBarsMeasured);
  const SoundingKeys::Unwritten touched = TouchedNotes();
  sounding.LinesOf(span, staveBar.stave, touched, staveLines_);
  std::size_t measured = staveLines_.sounding;
  if (!staveLines_.notPlain.empty()) {
    sounding.NotesOfStave(span, staveBar.stave, barNotes_);
    for (const std::int32_t step : staveLines_.notPlain) {
      measured -= SoundingKeys::SoundingOn(barNotes_, step, touched);
      measured += sounding.Measure(span, barNotes_, step, touched, heard_);
    }
  }
  notesMeasured_ += measured;
  Put(measured_, spareMeasured_, staveBar, Measurement{staveLines_.notPlain, false});
  if (staveLines_.sounding > 0) unheard_.push_back(staveBar);
}

SoundingKeys::Unwritten SoundKeeper::TouchedNotes() const {
  if (touched_.empty()) return {};
  return [this](const Note& note) { return touched_.contains(note.GetId()); };
}

// A note the operation touched stands elsewhere than before, or did not stand there.
void SoundKeeper::Measure(const SoundingKeys& sounding, const SoundingKeys::BarSpan& span,
                          const SoundingKeys::BarNotes& notes, const StaveBar& staveBar,
                          bool plainKept) {
  CountWork(Work::StaveBarsMeasured);
  const SoundingKeys::Unwritten touched = TouchedNotes();
  Measurement measurement{{}, !plainKept};
  bool untouchedSound = false;
  for (const SoundingKeys::Line& line : sounding.LinesOf(notes, touched)) {
    untouchedSound = untouchedSound || line.sounding > 0;
    if (plainKept && line.plain) {
      notesMeasured_ += line.sounding;
      continue;
    }
    measurement.notPlain.push_back(line.step);
    notesMeasured_ += sounding.Measure(span, notes, line.step, touched, heard_);
  }
  if (!measurement.heard && untouchedSound) unheard_.push_back(staveBar);
  Put(measured_, spareMeasured_, staveBar, std::move(measurement));
}

// The notes read plain are those the lines held then: the ones not touched since. Only the
// stave-bars measured since the last time are looked at.
void SoundKeeper::HearPlainLines(const SoundingKeys* barLines) {
  if (unheard_.empty()) return;
  const SoundingKeys& sounding = barLines != nullptr ? *barLines : Sounding();
  for (const StaveBar& staveBar : unheard_) {
    Measurement& measurement = measured_.at(staveBar);
    if (measurement.heard) continue;
    CountWork(Work::StaveBarsHeard);
    const SoundingKeys::BarSpan span = sounding.SpanOf(staveBar.bar);
    for (const Note* note : sounding.NotesOfStave(span, staveBar.stave)) {
      if (touched_.contains(note->GetId()) ||
          std::ranges::binary_search(measurement.notPlain, note->GetPitch())) {
        continue;
      }
      if (const auto key = sounding.PlainKey(*note)) heard_.try_emplace(note->GetId(), *key);
    }
    measurement.heard = true;
  }
  unheard_.clear();
}

bool SoundKeeper::MeterChanged() const {
  const auto meter = bl::TimeSigUtils::DefaultMeter(song_->GetContext());
  return song_->GetCrotchetDuration() != crotchet_ || meter.numerator != meter_.numerator ||
         meter.denominator != meter_.denominator;
}

void SoundKeeper::MeasureAll(const SoundingKeys& sounding) {
  if (barsBefore_) return;
  MeasureAlone(&sounding);
  // Every note the operation left untouched was heard when it opened.
  if (!allHeard_) {
    const auto keys =
        sounding.Measure([this](const Note& note) { return touched_.contains(note.GetId()); });
    for (const auto& key : keys) heard_.insert(key);
    notesMeasured_ += keys.size();
  }
  barsBefore_.emplace();
  barsBefore_->reserve(song_->GetNoteList().size());
  for (const auto& [order, object] : song_->GetNoteList()) {
    if (const auto* note = SoundingKeys::AsNote(object.get())) {
      barsBefore_->emplace(note->GetId(), sounding.SpanOf(note->GetTick()).start);
    }
  }
}

// The lines where a note came, went, moved, was re-spelt or changed bar, before and after.
// In order, each once.
void SoundKeeper::TouchedLines(const SoundingKeys& after) {
  std::vector<LineBar>& lines = touchedLines_;
  TouchedOn& touchedOn = touchedOn_;
  lines.clear();
  touchedOn.clear();
  // A line before for each note that stood somewhere; those after come from `touchedOn` once
  // it is in order, and are merged in the same room.
  const std::size_t room = keyLines_.size() + touchedBefore_ + touched_.size();
  lines.reserve(room);
  CountWork(Work::KeeperRoomReserved, room);
  lines.assign(keyLines_.begin(), keyLines_.end());
  touchedOn.reserve(touched_.size());
  for (const auto& [id, touched] : touched_) {
    const auto now = PlaceNow(*touched.note, after);
    const bool changed = now != touched.before;
    if (now) touchedOn.push_back({LineBarOf(*now, after), touched.note.get(), changed});
    if (changed && touched.before) lines.push_back(LineBarOf(*touched.before, after));
  }
  if (barsBefore_) {
    for (const auto& [order, object] : song_->GetNoteList()) {
      const auto* note = SoundingKeys::AsNote(object.get());
      if (note == nullptr || touched_.contains(note->GetId())) continue;
      const auto before = barsBefore_->find(note->GetId());
      const Place now = PlaceOf(*note, after);
      if (before != barsBefore_->end() && before->second != now.bar) {
        lines.push_back(LineBarOf(now, after));
      }
    }
  }
  CountWork(Work::LinesSorted, lines.size());
  std::ranges::sort(lines);
  std::ranges::sort(touchedOn, {}, &OnLine::line);
  const auto sorted = static_cast<std::ptrdiff_t>(lines.size());
  for (const OnLine& on : touchedOn) {
    if (on.changed &&
        (lines.size() == static_cast<std::size_t>(sorted) || lines.back() != on.line)) {
      lines.push_back(on.line);
    }
  }
  std::ranges::inplace_merge(lines, lines.begin() + sorted);
  const auto repeated = std::ranges::unique(lines);
  lines.erase(repeated.begin(), repeated.end());
}

// What the operation said, else what it sounded when the operation opened unless the operation
// re-pitched it.
// A note of a line read plain that the operation left untouched sounds now what it did then.
std::optional<std::int32_t> SoundKeeper::Wanted(const Note& note, bool plainLine,
                                                const SoundingKeys& after) const {
  const ObjectId id = note.GetId();
  if (!declared_.empty()) {
    if (const auto declared = declared_.find(id); declared != declared_.end()) {
      return declared->second;
    }
  }
  const auto touched = touched_.find(id);
  const bool samePitch =
      touched == touched_.end() ||
      (touched->second.before &&
       touched->second.before->pitch == NotePitch{note.GetPitch(), note.GetAccidental()});
  if (touched != touched_.end() && touched->second.declared) return touched->second.declared;
  if (!samePitch) return std::nullopt;
  if (const auto key = heard_.find(id); key != heard_.end()) return key->second;
  if (touched == touched_.end()) return plainLine ? after.PlainKey(note) : std::nullopt;
  if (touched->second.keyBefore) return touched->second.keyBefore;
  return std::nullopt;
}

// Of a line read plain: Wanted's answer is the note's plain key, found without working it out.
bool SoundKeeper::SoundsPlainStill(ObjectId id) const {
  return !touched_.contains(id) && !heard_.contains(id) &&
         (declared_.empty() || !declared_.contains(id));
}

// A note with an accidental of its own keeps it; one of a line read plain that the operation
// left untouched sounds its plain key still.
bool SoundKeeper::KeptAsItIs(const SoundingKeys& after, const SoundingKeys::BarNotes& notes,
                             const LineBar& line) const {
  if (!SoundingKeys::ShowsNoAccidental(notes, line.step)) return false;
  // Looked up for the first note that reads its key: a line a deletion emptied needs none.
  std::optional<bool> plainLine;
  return std::ranges::all_of(notes, [&](const Note* note) {
    if (note->GetPitch() != line.step || note->GetAccidental() != accidental::kFromKey) {
      return true;
    }
    if (!plainLine) plainLine = ReadPlain(line);
    const bool plain = *plainLine;
    if (plain && SoundsPlainStill(note->GetId())) return true;
    return ReadsWhatIsWanted(*note, plain, after);
  });
}

bool SoundKeeper::ReadsWhatIsWanted(const Note& note, bool plainLine,
                                    const SoundingKeys& after) const {
  const auto wanted = Wanted(note, plainLine, after);
  if (!wanted) return true;
  const auto key = after.PlainKey(note);
  return !key || *key == *wanted;
}

bool SoundKeeper::PlainKeptAsItIs(const SoundingKeys& after, std::span<const OnLine> onLine,
                                  bool declaredTouched) const {
  if (!declaredTouched) return false;
  return std::ranges::all_of(onLine, [&](const auto& touched) {
    const Note& note = *touched.note;
    if (SoundingKeys::ShowsOwnAccidental(note)) return false;
    return note.GetAccidental() != accidental::kFromKey || ReadsWhatIsWanted(note, true, after);
  });
}

int SoundKeeper::KeepLines(const SoundingKeys& after, const SoundingKeys::BarSpan& span,
                           const SoundingKeys::BarNotes& notes, std::span<const LineBar> lines) {
  int changed = 0;
  for (const LineBar& line : lines) {
    if (KeptAsItIs(after, notes, line)) continue;
    const bool plain = ReadPlain(line);
    changed += after.Keep(span, notes, line.step,
                          [&](const Note& note) { return Wanted(note, plain, after); });
  }
  return changed;
}

std::unique_ptr<ISoundKeeper> MakeSoundKeeper() { return std::make_unique<SoundKeeper>(); }

}  // namespace qv
