#pragma once
// A tie: joins two notes of one pitch so that they sound as one note. Made by the start note's
// attach operation, by note splitting and by the score reader; visible, printable and editable, no
// accidental.

#include <memory>
#include <string>

#include "qvcore/foundation/geometry.h"
#include "qvcore/notes/tieimpl.h"

namespace qv::graphics {
enum class OutputDeviceType : std::int32_t;
}  // namespace qv::graphics

namespace qv {

class ChordNotes;
class Note;

class Tie : public TieImpl<ITie> {
 public:
  Tie(const ConnectorOwner& owner, std::shared_ptr<ITieable> start, std::shared_ptr<ITieable> end,
      CurveShape shape);
  Tie(const Tie& other) = default;

  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // Clears the tie links of both ends that still point to this tie.
  void Disconnect() override;
  // Turns the tie to the other side of the notes as one undo operation.
  void LButtonDblClk() override;
  void Start() override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;

  // The points of the start and end note from which the curve's gaps are measured: the note
  // head, beside a flipped head, half a line gap away on the tie's side. Where a head of
  // either end's chord stands on the tie's side, the tie runs between the chords instead, at
  // the head's height: from right of the start chord's heads to left of the end chord's,
  // clear of their heads and stems. The note's own error when its position cannot be found
  // (its tick on no laid-out system).
  [[nodiscard]] Expected<geom::Point<int>> GetBaseStartPos(graphics::OutputDeviceType device,
                                                           bool doubleDots) const override;
  [[nodiscard]] Expected<geom::Point<int>> GetBaseEndPos(graphics::OutputDeviceType device,
                                                         bool doubleDots) const override;
  // Whether a head or stem of either end's chord stands on the tie's side of its note.
  [[nodiscard]] bool RunsBetweenChords() const;
  // The same, where the chord of the end `note` is already found.
  [[nodiscard]] bool RunsBetweenChords(const Note& note, const ChordNotes& chord) const;
  // The tie meets the heads this many steps or fewer from its note's: between the chords on
  // either side, outside them on its own side.
  static constexpr int kHeadsMetWithin = 2;
  // Between the chords the tie keeps this clear of their heads at each end, and spacing keeps
  // it at least the shortest length, at the line gap.
  [[nodiscard]] static constexpr int ClearanceOfHeads(int gap) { return gap / 4; }
  [[nodiscard]] static constexpr int ShortestBetweenChords(int gap) { return gap / 2; }

 private:
  [[nodiscard]] Expected<geom::Point<int>> BasePoint(graphics::OutputDeviceType device,
                                                     const std::shared_ptr<ITieable>& note,
                                                     bool atStart) const;
  // Whether the heads of either end's chord, as headsOf(end note) gives them, have ink on the
  // tie's side.
  template <typename HeadsOf>
  [[nodiscard]] bool RunsBetweenChordsBy(const HeadsOf& headsOf) const;
};

}  // namespace qv
