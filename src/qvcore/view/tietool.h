#pragma once
// Joins two notes with a tie: dragged from one to the other (either way round) or over a
// rubber-band selection.

#include "qvcore/view/linktool.h"

namespace qv {

class TieTool : public LinkTool {
 public:
  using LinkTool::LinkTool;

  [[nodiscard]] int GetToolId() const override { return 4; }
  void CreateCursor() override { SetCursor(ToolCursor::Tie); }
  bool ApplyToSelection() override;

 protected:
  [[nodiscard]] Texts GetTexts() const override { return {244, 245, 246}; }
  [[nodiscard]] bool CanStartFrom(const MusicObjectImpl& object) const override;
  void Join(const std::shared_ptr<MusicObjectImpl>& start,
            const std::shared_ptr<MusicObjectImpl>& end) override;
};

}  // namespace qv
