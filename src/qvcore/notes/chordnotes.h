#pragma once
// The notes standing at one tick on one stave, in list order, found once: everything a note's
// ink asks of its chord (head shifts, dots, signs, stem, ties) reads them here, each with its
// written value, rather than walking the tick's notes again for each question; the signs of
// the notes that show one are placed once for all of them. Holds while the song's note list,
// where its notes stand and the settings they are drawn with stay as they are.
//
//   const ChordNotes chord = ChordNotes::Around(note);
//   chord.ForEach(note, [&](const Note& mate, DottedNoteType value) { ... });

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "qvcore/notes/chordsigns.h"
#include "qvcore/notes/note.h"

namespace qv {

class ChordNotes {
 public:
  ChordNotes() = default;

  // The notes at the note's tick on its stave; none when the note has no song or stave.
  [[nodiscard]] static ChordNotes Around(const Note& note);

  // Appends the next note, in list order, of the tick and stave.
  void Add(const Note& note) { Add(note, ValueOf(note)); }
  // The same with its written value, found by the caller.
  void Add(const Note& note, DottedNoteType value) { mates_.push_back({&note, value}); }
  // No notes, the room for them kept.
  void Clear();

  // The note value and dots the note is written with.
  [[nodiscard]] static DottedNoteType ValueOf(const Note& note) {
    return note.GetNoteTypeFromDuration(note.GetDuration(), note.AllowsDoubleDots());
  }
  // The same, read from the chord when the note is among its notes.
  [[nodiscard]] DottedNoteType WrittenValue(const Note& note) const;
  // Whether the note is among the chord's notes.
  [[nodiscard]] bool Holds(const Note& note) const {
    return std::ranges::find(mates_, &note, &Mate::note) != mates_.end();
  }
  [[nodiscard]] std::size_t Size() const { return mates_.size(); }

  // Visits the chord as `note` sees it: the notes of its size that are shown, and the note
  // itself, in list order, each with its written value. False when the note is not among them.
  template <typename Visit>
  bool ForEach(const Note& note, Visit&& visit) const {
    bool found = false;
    for (const Mate& mate : mates_) {
      if (mate.note->IsGraceNote() != note.IsGraceNote() ||
          (!mate.note->IsVisible() && mate.note != &note)) {
        continue;
      }
      found = found || mate.note == &note;
      visit(*mate.note, mate.value);
    }
    return found;
  }

  // What the signs of the shown notes of one size that show a sign were placed for. Each such
  // note sees the same chord and so places the same signs.
  struct SignsKey {
    bool grace = false;
    int gap = 0;
    int headWidth = 0;
    bool doubleSharpSymbol = false;
    bool operator==(const SignsKey&) const = default;
  };
  // The signs placed for the key; null until kept.
  [[nodiscard]] const ChordSigns* PlacedSigns(const SignsKey& key) const;
  void KeepPlacedSigns(const SignsKey& key, const ChordSigns& signs) const;

  // The stem mates of the shown notes off a beam of one size, stem way and x adjustment: every
  // such note sees the same ones, so what they reach is found once for all of them.
  struct StemKey {
    bool grace = false;
    Orientation orientation = Orientation::Down;
    int xAdjust = 0;
    bool operator==(const StemKey&) const = default;
  };
  // The lowest and highest step of some of the stem mates.
  struct StepRange {
    int low = std::numeric_limits<int>::max();
    int high = std::numeric_limits<int>::min();
    [[nodiscard]] bool Empty() const { return low > high; }
    void Add(int step) {
      low = std::min(low, step);
      high = std::max(high, step);
    }
  };
  struct StemMates {
    StepRange all;
    StepRange whole;  // those of a whole value
    bool anyHeadFlipped = false;
    std::array<StepRange, static_cast<std::size_t>(NoteType::Invalid) + 1> byValue;  // by NoteType
  };
  // The stem mates found for the key; null until kept.
  [[nodiscard]] const StemMates* KeptStemMates(const StemKey& key) const;
  void KeepStemMates(const StemKey& key, const StemMates& mates) const;

 private:
  struct Mate {
    const Note* note;
    DottedNoteType value;
  };
  std::vector<Mate> mates_;
  // Memos of the const questions: at most one entry for plain notes and one for grace notes,
  // and one for each stem of the chord.
  mutable std::vector<std::pair<SignsKey, ChordSigns>> placedSigns_;
  mutable std::vector<std::pair<StemKey, StemMates>> stemMates_;
};

}  // namespace qv
