#pragma once
// The page window's input rules, without a window: which clicks reach the current tool, the
// key flags a tool receives, when a mouse move republishes the position under the mouse, and
// how topic values switch the view's marks.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "qvcore/foundation/cursorlocation.h"
#include "qvcore/layout/rulemark.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv {

class ControlFlags;
class IMusicTool;

// The key flags (kMk* of the tool interface) of a mouse message.
[[nodiscard]] unsigned long long ToolKeys(bool shift, bool control, bool leftDown, bool rightDown);

// A right click reaches the tool (and then selects the pointer) only while
// "Preferences.RightButtonSetPointer" is set; it is by default.
[[nodiscard]] bool RightClickReachesTool(const ControlFlags& flags);

// The marks a mouse move snaps to: divisions and triplets.
[[nodiscard]] std::span<const RuleMarkType> MouseMoveMarks();

// A mouse move's snapped position replaces the stored one only when it differs; the position
// under the mouse is then published when the layout has systems and the position is valid.
// The same snapped position twice publishes once.
struct SnapOutcome {
  bool changed = false;
  bool publish = false;
};
SnapOutcome TakeSnappedPosition(CursorLocation& mousePos, const CursorLocation& snapped,
                                bool layoutHasRulers);

// The mouse left the page: the tool's drawing under the mouse is erased and the note preview it
// holds is let go.
void HideToolCursorOffPage(IMusicTool& tool, gdi::DeviceContext& dc);

// A right click on the page: the tool's own part, then the pointer becomes current (a right
// click ends note entry). When that changed the tool, a click on an object goes on to the
// object as under the pointer, so one right click on a note opens its editor.
void RouteRightClick(const std::shared_ptr<IMusicTool>& tool,
                     const std::function<std::shared_ptr<IMusicTool>()>& selectPointer,
                     gdi::DeviceContext& dc, geom::Point<int> point, unsigned long long keys);

// A click with no keys held at a page point, as Space gives at the insertion marker: the press
// and then the release, so no gesture of the tool is left open for the next click.
void ClickTool(IMusicTool& tool, gdi::DeviceContext& dc, geom::Point<int> point);

// What the mouse did on the page, as a failure names it.
enum class ToolGesture { Press, Release, DoubleClick, RightPress, RightDoubleClick, Move, Leave };
// The action the gesture starts, named for the failure box: "Note tool click"; "Page click"
// without a current tool.
[[nodiscard]] std::string ToolActionName(const IMusicTool* tool, ToolGesture gesture);

// "Context.ShowHandles": exactly "true" shows them; anything else hides them.
[[nodiscard]] bool ShowsHandles(const std::string& value);

// "PageWindow.Scroll" holds the play tracker back while a scroll is in progress: "start" adds
// a hold (1; the tracker is taken off the screen first), "finish" lets one go (-1; the holds
// never go below none), anything else changes nothing (0).
[[nodiscard]] int TrackerHoldChange(const std::string& value);

}  // namespace qv
