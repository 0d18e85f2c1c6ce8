#include "qvcore/notes/soundkeeper.h"

#include <map>

#include "common/log.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundoable.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/note.h"

namespace qv {

void SoundKeeper::Open(const ISong& song, std::uint64_t recorded) {
  Close();
  song_ = &song;
  crotchet_ = song.GetCrotchetDuration();
  meter_ = bl::TimeSigUtils::DefaultMeter(song.GetContext());
  recorded_ = recorded;
}

void SoundKeeper::Close() {
  song_ = nullptr;
  sounding_.reset();
  touched_.clear();
  heard_.clear();
  declared_.clear();
  measured_.clear();
  barsBefore_.reset();
  notesMeasured_ = 0;
}

void SoundKeeper::Touch(UndoKind kind, const IUndoable& object) {
  if (!IsOpen()) return;
  const auto* music = dynamic_cast<const MusicObjectImpl*>(&object);
  if (music == nullptr || music->GetSongLink().lock().get() != song_) return;
  switch (static_cast<ObjectClass>(object.GetObjectClass())) {
    case ObjectClass::Note:
      if (const auto* note = dynamic_cast<const Note*>(music)) TouchNote(kind, *note);
      break;
    case ObjectClass::TimeSig:
      MeasureAll(Sounding());
      sounding_.reset();
      break;
    case ObjectClass::KeySig:
    case ObjectClass::Clef:
      sounding_.reset();
      break;
    default:
      break;
  }
}

void SoundKeeper::SoundAs(ObjectId id, std::int32_t key) {
  if (IsOpen()) declared_[id] = key;
}

int SoundKeeper::Keep(const IUndo& undo) {
  if (!IsOpen()) return 0;
  if (MeterChanged()) {
    // Bar lines the undo recording does not see moved: measured as they stood.
    MeasureAll(SoundingKeys(*song_, crotchet_, meter_));
    crotchet_ = song_->GetCrotchetDuration();
    meter_ = bl::TimeSigUtils::DefaultMeter(song_->GetContext());
  } else if (undo.UndoCount() == recorded_) {
    return 0;
  }
  sounding_.reset();
  const SoundingKeys after = SoundingKeys::Of(*song_);
  const std::set<StaveBar> bars = TouchedBars(after);
  for (const auto& [stave, start] : bars) {
    if (!Measured(start)) MeasureBar(after, after.SpanOf(start));
  }
  const SoundingKeys::Keys keep = KeysToKeep(after, bars);
  int changed = 0;
  if (!keep.empty()) {
    std::set<Tick> kept;
    for (const auto& [stave, start] : bars) {
      if (kept.insert(start).second) changed += after.Keep(keep, start, after.SpanOf(start).next);
    }
  }
  if (changed > 0) QV_LOG_DEBUG("{} notes given the accidental of their key", changed);
  recorded_ = undo.UndoCount();
  return changed;
}

const SoundingKeys& SoundKeeper::Sounding() {
  if (!sounding_) sounding_.emplace(SoundingKeys::Of(*song_));
  return *sounding_;
}

SoundKeeper::Place SoundKeeper::PlaceOf(const Note& note, const SoundingKeys& sounding) {
  const auto stave = note.GetStave();
  return {stave ? stave->GetId() : 0, note.GetTick(), sounding.SpanOf(note.GetTick()).start,
          NotePitch{note.GetPitch(), note.GetAccidental()}, note.GetShowAccidental()};
}

std::optional<SoundKeeper::Place> SoundKeeper::PlaceNow(const Note& note,
                                                        const SoundingKeys& now) const {
  if (!song_->GetNoteList().Contains(&note)) return std::nullopt;
  return PlaceOf(note, now);
}

// Its bar measured before the note changes or goes; a note added is no part of it.
void SoundKeeper::TouchNote(UndoKind kind, const Note& note) {
  if (touched_.contains(note.GetId())) return;
  auto shared = std::dynamic_pointer_cast<const Note>(note.shared_from_this());
  if (kind == UndoKind::Added) {
    touched_.emplace(note.GetId(), Touched{std::move(shared), std::nullopt});
    MeasureBarOf(note.GetTick());
    return;
  }
  MeasureBarOf(note.GetTick());
  touched_.emplace(note.GetId(), Touched{std::move(shared), PlaceOf(note, Sounding())});
}

bool SoundKeeper::Measured(Tick barStart) const {
  return barsBefore_.has_value() || measured_.contains(barStart);
}

void SoundKeeper::MeasureBarOf(Tick tick) {
  const SoundingKeys& sounding = Sounding();
  const auto bar = sounding.SpanOf(tick);
  if (!Measured(bar.start)) MeasureBar(sounding, bar);
}

// A note the operation touched stands in another bar than before, or did not stand in it.
void SoundKeeper::MeasureBar(const SoundingKeys& sounding, const SoundingKeys::BarSpan& bar) {
  const auto keys = sounding.Measure(
      bar.start, bar.next, [this](const Note& note) { return touched_.contains(note.GetId()); });
  for (const auto& key : keys) heard_.insert(key);
  measured_.insert(bar.start);
  notesMeasured_ += keys.size();
}

bool SoundKeeper::MeterChanged() const {
  const auto meter = bl::TimeSigUtils::DefaultMeter(song_->GetContext());
  return song_->GetCrotchetDuration() != crotchet_ || meter.numerator != meter_.numerator ||
         meter.denominator != meter_.denominator;
}

void SoundKeeper::MeasureAll(const SoundingKeys& sounding) {
  if (barsBefore_) return;
  const auto keys =
      sounding.Measure([this](const Note& note) { return touched_.contains(note.GetId()); });
  for (const auto& key : keys) heard_.insert(key);
  notesMeasured_ += keys.size();
  barsBefore_.emplace();
  barsBefore_->reserve(song_->GetNoteList().size());
  for (const auto& [order, object] : song_->GetNoteList()) {
    if (const auto* note = dynamic_cast<const Note*>(object.get())) {
      barsBefore_->emplace(note->GetId(), sounding.SpanOf(note->GetTick()).start);
    }
  }
}

// The bars where a note came, went, moved, was re-spelt or changed bar, before and after.
std::set<SoundKeeper::StaveBar> SoundKeeper::TouchedBars(const SoundingKeys& after) const {
  std::set<StaveBar> bars;
  const auto touch = [&](const Place& place) {
    bars.insert({place.stave, after.SpanOf(place.tick).start});
  };
  for (const auto& [id, touched] : touched_) {
    const auto now = PlaceNow(*touched.note, after);
    if (now == touched.before) continue;
    if (touched.before) touch(*touched.before);
    if (now) touch(*now);
  }
  if (!barsBefore_) return bars;
  for (const auto& [order, object] : song_->GetNoteList()) {
    const auto* note = dynamic_cast<const Note*>(object.get());
    if (note == nullptr || touched_.contains(note->GetId())) continue;
    const auto before = barsBefore_->find(note->GetId());
    const Place now = PlaceOf(*note, after);
    if (before != barsBefore_->end() && before->second != now.bar) touch(now);
  }
  return bars;
}

// There every note keeps its key but one whose pitch the operation set, which sounds what the
// operation said.
SoundingKeys::Keys SoundKeeper::KeysToKeep(const SoundingKeys& after,
                                           const std::set<StaveBar>& bars) const {
  std::map<Tick, Tick> spans;
  for (const auto& [stave, start] : bars) spans.try_emplace(start, after.SpanOf(start).next);
  SoundingKeys::Keys keep;
  for (const auto& [start, next] : spans) {
    for (auto it = after.FirstAt(start); it != song_->GetNoteList().end(); ++it) {
      const auto* music = dynamic_cast<const MusicObjectImpl*>(it->second.get());
      if (music != nullptr && music->GetTick() >= next) break;
      const auto* note = dynamic_cast<const Note*>(music);
      const auto stave = note ? note->GetStave() : nullptr;
      if (!stave || !bars.contains({stave->GetId(), start})) continue;
      const ObjectId id = note->GetId();
      if (const auto declared = declared_.find(id); declared != declared_.end()) {
        keep.insert(*declared);
        continue;
      }
      const auto touched = touched_.find(id);
      const bool samePitch =
          touched == touched_.end() ||
          (touched->second.before &&
           touched->second.before->pitch == NotePitch{note->GetPitch(), note->GetAccidental()});
      const auto key = heard_.find(id);
      if (samePitch && key != heard_.end()) keep.insert(*key);
    }
  }
  return keep;
}

}  // namespace qv
