#pragma once
// Which heads of a chord stand on the other side of the stem: from the lowest note up, a head a
// step above one on the stem's usual side moves over, so the heads of a second never ink over
// each other and those of a cluster alternate. Notes on one step share a head.
//
//   ChordSeconds chord({35, 36, 37});
//   chord.IsFlipped(36);  // true: C and E keep their side, D moves over
//   ChordSeconds::FlipHeads(notes);  // each note's head set by the rule

#include <utility>
#include <vector>

namespace qv {

class ChordSeconds {
 public:
  // The steps of the chord's notes, in any order.
  explicit ChordSeconds(std::vector<int> steps);

  [[nodiscard]] bool IsFlipped(int step) const;

  // Flips the head of each note of the chord (pointers to notes) the rule moves over and turns
  // back every other head.
  template <class Notes>
  static void FlipHeads(const Notes& chord) {
    std::vector<int> steps;
    for (const auto& note : chord) steps.push_back(note->GetPitch());
    const ChordSeconds seconds(std::move(steps));
    for (const auto& note : chord) note->SetHeadFlipped(seconds.IsFlipped(note->GetPitch()));
  }

 private:
  std::vector<int> flipped_;  // ascending
};

}  // namespace qv
