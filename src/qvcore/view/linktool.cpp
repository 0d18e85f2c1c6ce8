/*
 * Runs a joining gesture from press to release. StartDrag keeps the pressed object,
 * MouseMoveHandle redraws the guide line from the press point, and LButtonUpHandle finds the
 * second object and hands both to the subclass's Join. The guide is erased by drawing it again in
 * XOR, so the stored end points must match the line on screen.
 */
#include "qvcore/view/linktool.h"

#include "drawing/xorfeedback.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/services/idisplayable.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/linkwarnings.h"

namespace qv {

LinkTool::~LinkTool() = default;

bool LinkTool::CanEndAt(const MusicObjectImpl& object) const { return object.IsAttachable(); }

LinkWarningFn LinkTool::TieWarnings() const {
  return MakeTieWarningHandler(Context(), ShowWarning());
}

LinkWarningFn LinkTool::BeamWarnings() const {
  return MakeBeamWarningHandler(Context(), ShowWarning());
}

// Walks the display list from its end, so the last listed object that is both hit and usable wins;
// entries without a music object are passed over.
std::shared_ptr<MusicObjectImpl> LinkTool::UsableAt(
    DC& dc, Point point, const std::function<bool(const MusicObjectImpl&)>& usable) const {
  const DisplayList* list = List();
  if (list == nullptr) return nullptr;
  const auto box = HitRect(point, PickDistance(dc));
  const auto& shown = list->GetObjects();
  for (auto display = shown.rbegin(); display != shown.rend(); ++display) {
    const auto object = *display ? (*display)->GetObject() : nullptr;
    if (object && (*display)->HitTest(box) && usable(*object)) return object;
  }
  return nullptr;
}

bool LinkTool::StartDrag(DC& dc, Point point, Keys) {
  auto object = Hit() ? Hit()->GetObject() : nullptr;
  // The wider search runs only when the object hit first cannot start a join; a press that hit no
  // object is refused without it.
  if (object && !CanStartFrom(*object)) {
    object = UsableAt(dc, point, [this](const MusicObjectImpl& o) { return CanStartFrom(o); });
  }
  if (!object) {
    // The box never shows while the window holds the mouse.
    EndPress();
    ShowRefusal(GetTexts().cannotStart);
    return false;
  }
  start_ = object;
  SetDragStarted();
  guideStart_ = point;
  return true;
}

void LinkTool::ToggleGuide(DC& dc, Point to) const {
  graphics::win::DrawXorLine(dc, {guideStart_.x, guideStart_.y, to.x, to.y},
                             Context()->GetHighlightColour());
}

// Clearing the flag makes a second call harmless; another toggle would bring the line back.
void LinkTool::EraseGuide(DC& dc) {
  if (guideShown_) ToggleGuide(dc, guideEnd_);
  guideShown_ = false;
}

bool LinkTool::MouseMoveHandle(DC& dc, const CursorPos& record, int, Keys) {
  // The old line must go before guideEnd_ is overwritten, since erasing needs its exact end point.
  EraseGuide(dc);
  ToggleGuide(dc, record.mousePt);
  guideEnd_ = record.mousePt;
  shown_ = record;
  guideShown_ = true;
  return true;
}

void LinkTool::LButtonUpHandle(DC& dc, Point point, Keys) {
  // Erased ahead of the early returns, so no way out leaves the guide on the page.
  EraseGuide(dc);
  DisplayList* list = List();
  const auto song = Song();
  if (list == nullptr || !song || !start_) return;
  const auto hit = list->FindTopmostAt(HitRect(point, PickDistance(dc)));
  auto object = hit ? hit->GetObject() : nullptr;
  if (!object) return;
  const Texts texts = GetTexts();
  if (!CanEndAt(*object)) {
    object = UsableAt(dc, point, [this](const MusicObjectImpl& o) { return CanEndAt(o); });
  }
  if (!object) {
    ShowRefusal(texts.cannotEnd);
    return;
  }
  // The undo step is opened before Join so that the join's edits fall within it.
  if (texts.undoName != 0)
    song->StartNewOperation(ResourceStrings::GetString(texts.undoName), kUndoableOperation);
  end_ = object;
  auto start = start_;
  auto end = end_;
  // A press at tick 960 and a release at tick 480 reach Join as 480, then 960; equal ticks keep
  // the gesture's order.
  if (!KeepsGestureOrder() && end->GetTick() < start->GetTick()) std::swap(start, end);
  Join(start, end);
  start_.reset();
  end_.reset();
}

}  // namespace qv
