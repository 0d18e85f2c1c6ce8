#pragma once
// What the tie, slur, tuplet and beam tools share: a press on a note starts a dotted guide
// line that follows the mouse, and a release on another note joins the two; a rubber band
// joins the whole selection through the song's own command. Each tool says which objects it
// starts and ends on, its texts and how it joins.

#include <functional>
#include <memory>

#include "qvcore/model/itieable.h"
#include "qvcore/view/pointertool.h"

namespace qv {

class ITieable;

class LinkTool : public PointerTool {
 public:
  using PointerTool::PointerTool;
  ~LinkTool() override;

  // No menu: the page window selects the pointer tool.
  bool RButtonDown(DC&, Point, Keys) override { return false; }
  bool StartDrag(DC& dc, Point point, Keys keys) override;
  void LButtonUpHandle(DC& dc, Point point, Keys keys) override;
  bool MouseMoveHandle(DC& dc, const CursorPos& record, int pitchDelta, Keys keys) override;
  // 1 for the inverted twins: the made object's orientation is flipped.
  [[nodiscard]] virtual int IsInverted() const { return 0; }

 protected:
  struct Texts {
    int cannotStart;  // string-table texts of the refusals
    int cannotEnd;
    int undoName;  // 0: the join names its own undo step
  };
  [[nodiscard]] virtual Texts GetTexts() const = 0;
  [[nodiscard]] virtual bool CanStartFrom(const MusicObjectImpl& object) const = 0;
  [[nodiscard]] virtual bool CanEndAt(const MusicObjectImpl& object) const;
  // Warnings of the notes' joining checks, shown through the main window.
  [[nodiscard]] LinkWarningFn TieWarnings() const;
  [[nodiscard]] LinkWarningFn BeamWarnings() const;
  // Start and end are swapped by tick first, unless the gesture's order counts.
  [[nodiscard]] virtual bool KeepsGestureOrder() const { return false; }
  virtual void Join(const std::shared_ptr<MusicObjectImpl>& start,
                    const std::shared_ptr<MusicObjectImpl>& end) = 0;
  // The orientation flipped: 0 becomes 1, any other value 0.
  [[nodiscard]] static int Flipped(int orientation) { return orientation == 0 ? 1 : 0; }

 private:
  // The topmost object under the point that `usable` takes: a curve's handle beside a head
  // never hides the note.
  [[nodiscard]] std::shared_ptr<MusicObjectImpl> UsableAt(
      DC& dc, Point point, const std::function<bool(const MusicObjectImpl&)>& usable) const;
  void ToggleGuide(DC& dc, Point to) const;
  void EraseGuide(DC& dc);

  std::shared_ptr<MusicObjectImpl> start_;
  std::shared_ptr<MusicObjectImpl> end_;
  Point guideStart_;
  Point guideEnd_;
  bool guideShown_ = false;
};

}  // namespace qv
