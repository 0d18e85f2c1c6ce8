#pragma once
// A slur: a curve over the notes of a phrase. Made by the start note's attach operation, by note
// splitting and by the score reader; visible, printable and editable, no accidental.

#include <memory>
#include <string>

#include "qvcore/notes/tieimpl.h"

namespace qv {

class Slur : public TieImpl<ISlur> {
 public:
  Slur(const ConnectorOwner& owner, std::shared_ptr<ITieable> start, std::shared_ptr<ITieable> end,
       CurveShape shape);
  Slur(const Slur& other) = default;

  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // Clears the slur links of both ends that still point to this slur.
  void Disconnect() override;
  // Turns the slur to the other side of the notes as one undo operation.
  void LButtonDblClk() override;
  void Start() override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  // The base points of the curve's ends (curvebasepoints.cpp).
  [[nodiscard]] Expected<geom::Point<int>> GetBaseStartPos(graphics::OutputDeviceType device,
                                                           bool doubleDots) const override;
  [[nodiscard]] Expected<geom::Point<int>> GetBaseEndPos(graphics::OutputDeviceType device,
                                                         bool doubleDots) const override;

 private:
  [[nodiscard]] Expected<geom::Point<int>> BasePoint(graphics::OutputDeviceType device,
                                                     const std::shared_ptr<ITieable>& note,
                                                     bool atStart, bool doubleDots) const;
};

}  // namespace qv
