#pragma once
// Enters a page text at the click: as the lyric tool, except that Tab and Shift+Tab only
// store the text and end the entry.

#include "qvcore/view/lyrictool.h"

namespace qv {

class TextTool final : public LyricTool {
 public:
  using LyricTool::LyricTool;

  [[nodiscard]] int GetToolId() const override { return 14; }
  void CreateCursor() override { SetCursor(ToolCursor::Text); }
  bool LButtonDown(DC& dc, Point point, Keys keys) override;
  void EditNext() override { AcceptEdit(); }
  void EditPrevious() override { AcceptEdit(); }
  std::shared_ptr<LyricImpl> BuildNewObject() override;

 protected:
  void AcceptString() override;
};

}  // namespace qv
