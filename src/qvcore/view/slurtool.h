#pragma once
// Joins two notes with a slur: dragged from one to the other (either way round) or over a
// rubber-band selection.

#include "qvcore/view/linktool.h"

namespace qv {

class SlurTool : public LinkTool {
 public:
  using LinkTool::LinkTool;

  [[nodiscard]] int GetToolId() const override { return 6; }
  void CreateCursor() override { SetCursor(ToolCursor::Slur); }
  bool ApplyToSelection() override;

 protected:
  [[nodiscard]] Texts GetTexts() const override { return {259, 260, 387}; }
  [[nodiscard]] bool CanStartFrom(const MusicObjectImpl& object) const override;
  void Join(const std::shared_ptr<MusicObjectImpl>& start,
            const std::shared_ptr<MusicObjectImpl>& end) override;
};

}  // namespace qv
