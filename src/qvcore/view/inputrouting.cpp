/*
 * Works out what page input does, in free functions that keep no state of their own. The results
 * come from the arguments, and the only things changed are the tool, the stored position and
 * whatever the pointer-selecting callback changes.
 */
#include "qvcore/view/inputrouting.h"

#include <array>
#include <string_view>

#include "qvcore/foundation/controlflags.h"
#include "qvcore/view/imusictool.h"
#include "qvcore/view/musictoolfactory.h"
#include "qvcore/view/pagewindowstate.h"
#include "qvcore/view/pointertool.h"

namespace qv {

namespace {

constexpr std::array<RuleMarkType, 2> kMouseMoveMarks{RuleMarkType::Division,
                                                      RuleMarkType::Triplet};

// Indexed by ToolGesture.
constexpr std::array<std::string_view, 7> kGestureNames{
    "click", "release", "double click", "right click", "right double click", "move", "leave"};

}  // namespace

// The flags are independent bits: Shift with the left button down gives 0x4 | 0x1 = 0x5.
unsigned long long ToolKeys(bool shift, bool control, bool leftDown, bool rightDown) {
  return (shift ? kMkShift : 0) | (control ? kMkControl : 0) | (leftDown ? kMkLeftButton : 0) |
         (rightDown ? kMkRightButton : 0);
}

bool RightClickReachesTool(const ControlFlags& flags) { return flags.rightButtonSetPointer; }

// The span refers to a constant with static storage, so callers may keep it.
std::span<const RuleMarkType> MouseMoveMarks() { return kMouseMoveMarks; }

// The names are looked up by the enum's number, so their order must follow ToolGesture; at()
// throws for a value beyond the last name.
std::string ToolActionName(const IMusicTool* tool, ToolGesture gesture) {
  const std::string_view what = kGestureNames.at(static_cast<std::size_t>(gesture));
  if (tool == nullptr) return std::string("Page ").append(what);
  return MusicToolName(tool->GetToolId()).append(" tool ").append(what);
}

SnapOutcome TakeSnappedPosition(CursorLocation& mousePos, const CursorLocation& snapped,
                                bool layoutHasRulers) {
  SnapOutcome outcome;
  outcome.changed = AssignIfChanged(mousePos, snapped);
  // An invalid position still replaces the stored one without being published, so coming back to
  // the earlier valid position counts as a change and is published again.
  outcome.publish = outcome.changed && layoutHasRulers && snapped.isValid;
  return outcome;
}

void HideToolCursorOffPage(IMusicTool& tool, gdi::DeviceContext& dc) {
  if (!tool.IsUserCursorShown()) return;
  tool.HideUserCursor(dc);
  if (tool.GetNotePreview() != nullptr) tool.ResetNotePreview();
}

void RouteRightClick(const std::shared_ptr<IMusicTool>& tool,
                     const std::function<std::shared_ptr<IMusicTool>()>& selectPointer,
                     gdi::DeviceContext& dc, geom::Point<int> point, unsigned long long keys) {
  // The tool gets the press before selectPointer replaces it as the current tool.
  if (tool) (void)tool->RButtonDown(dc, point, keys);
  const auto pointer = selectPointer();
  // When the pointer was already current it has just had this press, and passing it on would
  // handle the click twice.
  if (!pointer || pointer == tool) return;
  if (auto* chosen = dynamic_cast<PointerTool*>(pointer.get()))
    (void)chosen->RButtonDownOnObject(dc, point);
}

void ClickTool(IMusicTool& tool, gdi::DeviceContext& dc, geom::Point<int> point) {
  (void)tool.LButtonDown(dc, point, 0);
  (void)tool.LButtonUp(dc, point, 0);
}

bool ShowsHandles(const std::string& value) { return value == "true"; }

// The results are steps for a running count: start, start, finish gives 1 + 1 - 1 = 1, so one hold
// remains.
int TrackerHoldChange(const std::string& value) {
  if (value == "start") return 1;
  if (value == "finish") return -1;
  return 0;
}

}  // namespace qv
