/*
 * Collects the notes of one tick and stave and answers repeated questions about them by linear
 * search in short lists. The memo functions come in pairs: a caller looks a key up first and keeps
 * a result only after a null, since keeping appends without checking for the key.
 */
#include "qvcore/notes/chordnotes.h"

#include <algorithm>

#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/tickchords.h"

namespace qv {

ChordNotes ChordNotes::Around(const Note& note) {
  ChordNotes chord;
  const auto song = note.GetSongLink().lock();
  const auto stave = note.GetStave();
  if (!song || !stave) return chord;
  TickChords::ForEach(song, note.GetTick(), stave.get(),
                      [&chord](const Note& mate) { chord.Add(mate); });
  return chord;
}

DottedNoteType ChordNotes::WrittenValue(const Note& note) const {
  const auto found = std::ranges::find(mates_, &note, &Mate::note);
  return found != mates_.end() ? found->value : ValueOf(note);
}

// The memos were worked out from the old notes, so they have to go together with them.
void ChordNotes::Clear() {
  mates_.clear();
  placedSigns_.clear();
  stemMates_.clear();
}

// The result points into the vector, so a later KeepPlacedSigns or Clear can invalidate it.
const ChordSigns* ChordNotes::PlacedSigns(const SignsKey& key) const {
  const auto found =
      std::ranges::find(placedSigns_, key, &decltype(placedSigns_)::value_type::first);
  return found != placedSigns_.end() ? &found->second : nullptr;
}

void ChordNotes::KeepPlacedSigns(const SignsKey& key, const ChordSigns& signs) const {
  placedSigns_.emplace_back(key, signs);
}

const ChordNotes::StemMates* ChordNotes::KeptStemMates(const StemKey& key) const {
  const auto found = std::ranges::find(stemMates_, key, &decltype(stemMates_)::value_type::first);
  return found != stemMates_.end() ? &found->second : nullptr;
}

void ChordNotes::KeepStemMates(const StemKey& key, const StemMates& mates) const {
  stemMates_.emplace_back(key, mates);
}

}  // namespace qv
