#include "qvcore/notes/headkeeper.h"

#include <algorithm>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/chordseconds.h"
#include "qvcore/notes/note.h"

namespace qv {

void HeadKeeper::Touch(UndoKind /*kind*/, const IUndoable& object) {
  if (keeping_) return;
  const Note* note = nullptr;
  if (object.GetObjectClass() == static_cast<int>(ObjectClass::Note)) {
    note = dynamic_cast<const Note*>(&object);
  } else if (object.GetObjectClass() == static_cast<int>(ObjectClass::Tie)) {
    const auto* tie = dynamic_cast<const ITie*>(&object);
    note = tie != nullptr ? dynamic_cast<const Note*>(tie->GetTieFrom().get()) : nullptr;
  }
  if (note == nullptr) return;
  chords_.insert(ChordOf(*note));
  notes_.push_back(std::static_pointer_cast<const Note>(note->shared_from_this()));
}

void HeadKeeper::Keep(ISong& song) {
  for (const auto& touched : notes_) {
    if (const auto note = touched.lock()) chords_.insert(ChordOf(*note));
  }
  notes_.clear();
  keeping_ = true;
  for (const Chord& chord : chords_) SetHeads(song, chord);
  keeping_ = false;
  chords_.clear();
}

HeadKeeper::Chord HeadKeeper::ChordOf(const Note& note) {
  return {note.GetTick(), note.GetStave().get(), note.GetTrack().get()};
}

void HeadKeeper::SetHeads(const ISong& song, const Chord& chord) {
  const auto& [tick, stave, track] = chord;
  const OrderedObjectList& list = song.GetNoteList();
  std::vector<Note*> notes;
  const auto end = list.lower_bound(FirstOrderKeyAt(tick + 1));
  for (auto it = list.lower_bound(FirstOrderKeyAt(tick)); it != end; ++it) {
    auto* note = dynamic_cast<Note*>(it->second.get());
    if (note != nullptr && note->GetTick() == tick && note->GetStave().get() == stave &&
        note->GetTrack().get() == track && !note->IsGraceNote()) {
      notes.push_back(note);
    }
  }
  if (notes.size() < 2 || HasTwoOnOneStep(notes)) return;
  ChordSeconds::FlipHeads(notes);
  TurnTiesOfSecondsApart(notes);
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
