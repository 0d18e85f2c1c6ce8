#pragma once
// Which heads of a chord stand on the other side of the stem: from the lowest note up, a head a
// step above one on the stem's usual side moves over, so the heads of a second never ink over
// each other and those of a cluster alternate. A breve's side bars reach a step further, so a
// head a third above a breve, or a breve a third above a head, moves over too. Notes on one step
// share a head.
//
//   ChordSeconds chord({{35, false}, {36, false}, {37, false}});
//   chord.IsFlipped(36);  // true: C and E keep their side, D moves over
//   ChordSeconds::FlipHeads(notes);  // each note's head set by the rule

#include <utility>
#include <vector>

#include "qvcore/foundation/notevalues.h"

namespace qv {

class ChordSeconds {
 public:
  struct Head {
    int step;
    bool breve;
  };
  // The heads of the chord's notes, in any order.
  explicit ChordSeconds(std::vector<Head> heads);

  [[nodiscard]] bool IsFlipped(int step) const;

  // Flips the head of each note of the chord (pointers to notes) the rule moves over and turns
  // back every other head.
  template <class Notes>
  static void FlipHeads(const Notes& chord) {
    std::vector<Head> heads;
    // Read without double dots: a head the display shows double-dotted counts as the breve it
    // is nearest to, which only flips a head that needed no flip.
    for (const auto& note : chord) {
      const auto value = note->GetNoteTypeFromDuration(note->GetDuration(), false);
      heads.push_back({note->GetPitch(), value.noteType == NoteType::Breve});
    }
    const ChordSeconds seconds(std::move(heads));
    for (const auto& note : chord) note->SetHeadFlipped(seconds.IsFlipped(note->GetPitch()));
  }

 private:
  std::vector<int> flipped_;  // ascending
};

}  // namespace qv
