#pragma once
// An editing tool of the score view: it turns mouse input on the page (in page units, on a
// client context of the page window already mapped by SetWorld) into edits of the song. One
// tool is current at a time; the tool manager makes, announces and drops tools, the page
// window calls the mouse operations. Window thread only.

#include <functional>
#include <memory>
#include <string>

#include "qvcore/foundation/geometry.h"
#include "qvcore/services/iqvbasewindow.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv::play {
class SharedMidiOutHandle;
}  // namespace qv::play

namespace qv {

class IDisplayable;
class MusicObjectImpl;

// The mouse message's key flags: buttons held and Shift and Control.
inline constexpr unsigned long long kMkLeftButton = 0x1;
inline constexpr unsigned long long kMkRightButton = 0x2;
inline constexpr unsigned long long kMkShift = 0x4;
inline constexpr unsigned long long kMkControl = 0x8;

// The main window's warning: text, whether it may be switched off, its is-enabled getter and
// its enable setter; true means go on.
using ShowWarningFunction =
    std::function<bool(const std::string&, IQVBaseWindow::CanDisableWarning,
                       const std::function<bool()>&, std::function<void(bool)>)>;

// The mouse cursor a tool shows over the page: the system's cross and arrow, or one of the
// program's cursors by its resource number.
enum class ToolCursor {
  Cross = 0,
  Arrow = 1,
  Note = 1000,
  Tie = 1001,
  Slur = 1002,
  Tuplet = 1004,
  Beam = 1005,
  ZoomIn = 1006,
  Lyric = 1007,
  Text = 1008,
};

class IMusicTool {
 public:
  using DC = gdi::DeviceContext;
  using Point = geom::Point<int>;
  using Keys = unsigned long long;

  virtual ~IMusicTool() = default;

  [[nodiscard]] virtual int GetToolId() const = 0;
  // Each answers whether the tool handled the event; the page window does not use it.
  virtual bool LButtonDown(DC& dc, Point point, Keys keys) = 0;
  virtual bool LButtonUp(DC& dc, Point point, Keys keys) = 0;
  virtual bool LButtonDblClk(DC& dc, Point point, Keys keys) = 0;
  virtual bool RButtonDown(DC& dc, Point point, Keys keys) = 0;
  virtual bool RButtonUp(DC& dc, Point point, Keys keys) = 0;
  virtual bool RButtonDblClk(DC& dc, Point point, Keys keys) = 0;
  virtual bool MouseMove(DC& dc, Point point, Keys keys) = 0;
  // Makes (or remakes) the tool's cursor; GetCursor answers the one made last.
  virtual void CreateCursor() = 0;
  [[nodiscard]] virtual ToolCursor GetCursor() const = 0;
  // The tool's preview of the object under the mouse.
  [[nodiscard]] virtual bool IsUserCursorShown() const = 0;
  virtual void HideUserCursor(DC& dc) = 0;
  virtual void InitSavedBackground() = 0;
  [[nodiscard]] virtual std::shared_ptr<MusicObjectImpl> GetDragObject() const = 0;
  [[nodiscard]] virtual bool IsDragging() const = 0;
  // The prototype a click places.
  virtual void PrepareNewObject(const std::shared_ptr<MusicObjectImpl>& object) = 0;
  // Text entry of the lyric and text tools.
  virtual void CancelEdit() = 0;
  virtual void EditNext() = 0;
  virtual void EditPrevious() = 0;
  virtual void AcceptEdit() = 0;
  [[nodiscard]] virtual std::shared_ptr<IDisplayable> GetDragDisplayObject() const = 0;
  // The player of dragged notes, owned by the tool; null when none.
  [[nodiscard]] virtual play::SharedMidiOutHandle* GetNotePreview() const = 0;
  virtual void SetNotePreview(std::shared_ptr<play::SharedMidiOutHandle> player) = 0;
  virtual void ResetNotePreview() = 0;
  // Forwarded by the tool manager: "PageWindow.Scroll", painting signals 2 and 3, the marker's
  // point, the status line's edit text.
  virtual void OnPageScroll(const std::string& value) = 0;
  virtual void UpdateUserCursor(const int& signal) = 0;
  virtual void OnMarkerPosition(const Point& point) = 0;
  virtual void OnChar(std::string text) = 0;
};

}  // namespace qv
