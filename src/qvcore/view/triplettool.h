#pragma once
// Makes tuplets: dragged from the first note of a group to its last, or over a rubber-band
// selection; the tuplet's editor opens first and Cancel makes nothing.

#include <memory>

#include "qvcore/view/linktool.h"

namespace qv {

class ISelectList;
class Triplet;

class TripletTool : public LinkTool {
 public:
  using LinkTool::LinkTool;

  [[nodiscard]] int GetToolId() const override { return 8; }
  void CreateCursor() override { SetCursor(ToolCursor::Tuplet); }
  bool ApplyToSelection() override;

 protected:
  [[nodiscard]] Texts GetTexts() const override { return {272, 273, 0}; }
  [[nodiscard]] bool CanStartFrom(const MusicObjectImpl& object) const override;
  void Join(const std::shared_ptr<MusicObjectImpl>& start,
            const std::shared_ptr<MusicObjectImpl>& end) override;

 private:
  // A tuplet of notes of the length from start to end, its editor confirmed, made over the
  // selection as one undo step.
  void Tupletise(Tick noteLength, const std::shared_ptr<MusicObjectImpl>& start,
                 const std::shared_ptr<MusicObjectImpl>& end, ISelectList& selection);
};

}  // namespace qv
