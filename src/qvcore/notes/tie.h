#pragma once
// A tie: joins two notes of one pitch so that they sound as one note. Made by the start note's attach operation, by note
// splitting and by the score reader; visible, printable and editable, no accidental.

#include <memory>
#include <string>

#include "qvcore/notes/tieimpl.h"

namespace qv {

class Tie : public TieImpl<ITie> {
 public:
  Tie(const ConnectorOwner& owner, std::shared_ptr<ITieable> start, std::shared_ptr<ITieable> end,
      CurveShape shape);
  Tie(const Tie& other) = default;

  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  void BuildUndoObject() override;
  // Clears the tie links of both ends that still point to this tie.
  void Disconnect() override;
  // Turns the tie to the other side of the notes as one undo operation.
  void LButtonDblClk() override;
  void Start() override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
};

}  // namespace qv
