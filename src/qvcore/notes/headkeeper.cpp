#include "qvcore/notes/headkeeper.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/chordseconds.h"
#include "qvcore/notes/note.h"

namespace qv {

void HeadKeeper::Touch(UndoKind kind, const IUndoable& object) {
  if (keeping_) return;
  const Note* note = nullptr;
  bool added = false;
  if (object.GetObjectClass() == static_cast<int>(ObjectClass::Note)) {
    note = dynamic_cast<const Note*>(&object);
    added = kind == UndoKind::Added;
  } else if (object.GetObjectClass() == static_cast<int>(ObjectClass::Tie)) {
    const auto* tie = dynamic_cast<const ITie*>(&object);
    note = tie != nullptr ? dynamic_cast<const Note*>(tie->GetTieFrom().get()) : nullptr;
  }
  if (note == nullptr) return;
  // A note added stood in no chord before: only where it stands when kept counts.
  if (!added) chords_.push_back(ChordOf(*note));
  notes_.push_back(std::static_pointer_cast<const Note>(note->shared_from_this()));
}

// Each note touched gives the chord it stood in and, when kept, the one it stands in: room for
// both, so keeping a large operation moves no chord to a larger array. A note added stood in
// none.
void HeadKeeper::Expect(std::size_t count, UndoKind kind) {
  const std::size_t chords = (kind == UndoKind::Added ? 1 : 2) * count;
  chords_.reserve(chords_.size() + chords);
  CountWork(Work::KeeperRoomReserved, chords);
  notes_.reserve(notes_.size() + count);
}

void HeadKeeper::Keep(ISong& song) {
  chords_.reserve(chords_.size() + notes_.size());
  for (const auto& touched : notes_) {
    if (const auto note = touched.lock()) chords_.push_back(ChordOf(*note));
  }
  // Given back before the chords are sorted and kept.
  notes_ = {};
  std::ranges::sort(chords_);
  const auto repeated = std::ranges::unique(chords_);
  chords_.erase(repeated.begin(), repeated.end());
  keeping_ = true;
  std::optional<WalkEnd> walkEnd;
  for (auto first = chords_.begin(); first != chords_.end();) {
    const Tick tick = std::get<0>(*first);
    const auto last = std::find_if(
        first, chords_.end(), [tick](const Chord& chord) { return std::get<0>(chord) != tick; });
    SetHeads(song.GetNoteList(), std::span<const Chord>(first, last), walkEnd);
    first = last;
  }
  keeping_ = false;
  // The room of a large operation is given back.
  chords_ = {};
  atTick_ = {};
  chord_ = {};
}

HeadKeeper::Chord HeadKeeper::ChordOf(const Note& note) {
  return {note.GetTick(), note.GetStave().get(), note.GetTrack().get()};
}

OrderedObjectList::const_iterator HeadKeeper::FirstAt(const OrderedObjectList& list, Tick tick,
                                                      const std::optional<WalkEnd>& walkEnd) {
  const OrderKey first = FirstOrderKeyAt(tick);
  if (walkEnd && walkEnd->tick < tick && walkEnd->changes == list.Changes() &&
      (walkEnd->position == list.end() || first <= walkEnd->position->first)) {
    return walkEnd->position;
  }
  CountWork(Work::ChordTicksSought);
  return list.lower_bound(first);
}

// The notes of the tick are walked once for all its chords touched, however many staves and
// tracks play there; the ticks kept one after another are walked on from one to the next.
void HeadKeeper::SetHeads(const OrderedObjectList& list, std::span<const Chord> touched,
                          std::optional<WalkEnd>& walkEnd) {
  const Tick tick = std::get<0>(touched.front());
  std::vector<std::pair<Chord, Note*>>& notes = atTick_;
  notes.clear();
  std::uint64_t walked = 0;
  const OrderKey past = FirstOrderKeyAt(tick + 1);
  auto it = FirstAt(list, tick, walkEnd);
  for (; it != list.end() && it->first < past; ++it, ++walked) {
    auto* note = dynamic_cast<Note*>(it->second.get());
    if (note == nullptr || note->GetTick() != tick || note->IsGraceNote()) continue;
    Chord chord = ChordOf(*note);
    if (std::ranges::binary_search(touched, chord)) notes.emplace_back(std::move(chord), note);
  }
  walkEnd = WalkEnd{tick, it, list.Changes()};
  CountWork(Work::ChordNotesWalked, walked);
  // Each chord's notes in list order.
  std::ranges::stable_sort(notes, {}, &std::pair<Chord, Note*>::first);
  std::vector<Note*>& chord = chord_;
  for (auto first = notes.begin(); first != notes.end();) {
    const auto last = std::find_if(first, notes.end(),
                                   [&](const auto& entry) { return entry.first != first->first; });
    chord.clear();
    std::transform(first, last, std::back_inserter(chord),
                   [](const auto& entry) { return entry.second; });
    first = last;
    if (chord.size() < 2 || HasTwoOnOneStep(chord)) continue;
    ChordSeconds::FlipHeads(chord);
    TurnTiesOfSecondsApart(chord);
  }
}

// Two notes on one step (a sign beside a plain note of its line) are set apart by whoever wrote
// them; the seconds rule would give them one head.
bool HeadKeeper::HasTwoOnOneStep(const std::vector<Note*>& chord) {
  std::vector<int> steps;
  for (const Note* note : chord) steps.push_back(note->GetPitch());
  std::ranges::sort(steps);
  return std::ranges::adjacent_find(steps) != steps.end();
}

// The ties from the two notes of a second curve away from each other: the upper one up, the
// lower one down.
void HeadKeeper::TurnTiesOfSecondsApart(std::vector<Note*>& chord) {
  std::ranges::sort(chord, {}, [](const Note* note) { return note->GetPitch(); });
  for (std::size_t i = 0; i + 1 < chord.size(); ++i) {
    if (chord[i + 1]->GetPitch() != chord[i]->GetPitch() + 1) continue;
    const auto lower = chord[i]->GetTieRight();
    const auto upper = chord[i + 1]->GetTieRight();
    if (!lower || !upper) continue;
    lower->SetOrientation(kOrientationDown);
    upper->SetOrientation(kOrientationUp);
  }
}

std::unique_ptr<IHeadKeeper> MakeHeadKeeper() { return std::make_unique<HeadKeeper>(); }

}  // namespace qv
