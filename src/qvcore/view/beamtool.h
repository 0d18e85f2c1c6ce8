#pragma once
// Beams notes together: dragged from one note to another (in the gesture's order), taking in
// the notes of the stave and track between them, or over a rubber-band selection.

#include "qvcore/view/linktool.h"

namespace qv {

class BeamTool : public LinkTool {
 public:
  using LinkTool::LinkTool;

  [[nodiscard]] int GetToolId() const override { return 10; }
  void CreateCursor() override { SetCursor(ToolCursor::Beam); }
  bool ApplyToSelection() override;

 protected:
  [[nodiscard]] Texts GetTexts() const override { return {285, 286, 287}; }
  [[nodiscard]] bool CanStartFrom(const MusicObjectImpl& object) const override;
  [[nodiscard]] bool CanEndAt(const MusicObjectImpl& object) const override {
    return CanStartFrom(object);
  }
  [[nodiscard]] bool KeepsGestureOrder() const override { return true; }
  void Join(const std::shared_ptr<MusicObjectImpl>& start,
            const std::shared_ptr<MusicObjectImpl>& end) override;
};

}  // namespace qv
