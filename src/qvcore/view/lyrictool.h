#pragma once
// Enters lyrics at the insertion marker: a click puts the marker there and starts a new lyric
// ("LyricTool.EditText" "begin" opens the status line's edit field), each change of that
// field's text previews it at the marker, Enter stores it, Tab and Shift+Tab store it and go
// on at the next or previous division, Esc drops it, a right click stores it ("end").

#include <memory>
#include <string>

#include "qvcore/view/musictoolbase.h"

namespace qv {

class LyricImpl;

class LyricTool : public MusicToolBase {
 public:
  using MusicToolBase::MusicToolBase;
  // An unfinished entry is dropped.
  ~LyricTool() override;

  [[nodiscard]] int GetToolId() const override { return 13; }
  void CreateCursor() override { SetCursor(ToolCursor::Lyric); }
  bool LButtonDown(DC& dc, Point point, Keys keys) override;
  bool LButtonUp(DC&, Point, Keys) override { return true; }
  bool RButtonDown(DC& dc, Point point, Keys keys) override;
  [[nodiscard]] bool IsUserCursorShown() const override { return false; }
  void HideUserCursor(DC&) override {}
  [[nodiscard]] bool IsDragging() const override { return false; }
  void PrepareNewObject(const std::shared_ptr<MusicObjectImpl>&) override {}
  void OnMarkerPosition(const Point& point) override { anchor_ = point; }
  void OnChar(std::string text) override;
  void CancelEdit() override;
  void AcceptEdit() override;
  void EditNext() override;
  void EditPrevious() override;

  // The object a click starts; null when none can be made there.
  virtual std::shared_ptr<LyricImpl> BuildNewObject();
  [[nodiscard]] bool IsEditing() const { return editing_; }

 protected:
  // Stores the edited object into the song (one undo step) when its text is not empty.
  virtual void AcceptString();
  void BeginEdit();
  void EndEdit();
  void Preview();

  std::shared_ptr<LyricImpl> edited_;
  std::string buffer_;
  bool editing_ = false;
};

}  // namespace qv
