#include "qvcore/view/inputrouting.h"

#include <array>

#include "qvcore/foundation/controlflags.h"
#include "qvcore/view/imusictool.h"
#include "qvcore/view/pagewindowstate.h"

namespace qv {

namespace {

constexpr std::array<RuleMarkType, 2> kMouseMoveMarks{RuleMarkType::Division,
                                                      RuleMarkType::Triplet};

}  // namespace

unsigned long long ToolKeys(bool shift, bool control, bool leftDown, bool rightDown) {
  return (shift ? kMkShift : 0) | (control ? kMkControl : 0) | (leftDown ? kMkLeftButton : 0) |
         (rightDown ? kMkRightButton : 0);
}

bool RightClickReachesTool(const ControlFlags* flags) {
  return flags == nullptr || flags->rightButtonSetPointer;
}

std::span<const RuleMarkType> MouseMoveMarks() { return kMouseMoveMarks; }

SnapOutcome TakeSnappedPosition(CursorLocation& mousePos, const CursorLocation& snapped,
                                bool layoutHasRulers) {
  SnapOutcome outcome;
  outcome.changed = AssignIfChanged(mousePos, snapped);
  outcome.publish = outcome.changed && layoutHasRulers && snapped.isValid;
  return outcome;
}

void HideToolCursorOffPage(IMusicTool& tool, gdi::DeviceContext& dc) {
  if (!tool.IsUserCursorShown()) return;
  tool.HideUserCursor(dc);
  if (tool.GetNotePreview() != nullptr) tool.ResetNotePreview();
}

bool ShowsHandles(const std::string& value) { return value == "true"; }

}  // namespace qv
