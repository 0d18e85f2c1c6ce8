/*
 * Runs the typing of lyrics on the page, from the click that starts an entry to storing or
 * dropping it. A click moves the marker and builds an unstored lyric there; OnChar then replaces
 * the text and repaints the preview, and AcceptString puts the lyric into the song. The pending
 * entry is the pair edited_ and buffer_, while editing_ tells whether typed text is taken at all.
 * Moving to a neighbouring position stores the entry first and builds the next one without closing
 * the edit field.
 */
#include "qvcore/view/lyrictool.h"

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/foundation/sharedfont.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/view/itoolwindow.h"

namespace qv {

namespace {

constexpr const char* kEditTopic = "LyricTool.EditText";

}  // namespace

// The status line's edit field goes with the tool, whatever became of the entry.
LyricTool::~LyricTool() {
  editing_ = false;
  // A virtual call from a destructor goes no further down than this class, so an override of
  // CancelEdit in a derived tool does not run here.
  CancelEdit();
}

void LyricTool::BeginEdit() {
  Notifier()->Notify(kEditTopic, "begin");
  editing_ = true;
}

void LyricTool::EndEdit() {
  editing_ = false;
  Notifier()->Notify(kEditTopic, "end");
}

bool LyricTool::LButtonDown(DC&, Point point, Keys) {
  IToolWindow* window = Window();
  if (window == nullptr) return false;
  PageWindowState& state = window->GetState();
  // The marker takes the mouse position before BuildNewObject runs, because that method reads the
  // new lyric's stave, tick and pitch from markerPos.
  AssignIfChanged(state.markerPos, state.mousePos);
  window->SetMarkerAtPoint(point, state.mousePos.stave.lock());
  anchor_ = point;
  auto object = BuildNewObject();
  if (!object) return false;
  edited_ = std::move(object);
  BeginEdit();
  return true;
}

std::shared_ptr<LyricImpl> LyricTool::BuildNewObject() {
  // Text still pending from an earlier entry is stored before the buffer is cleared below. It goes
  // to the old lyric's own stave and tick, so the marker having moved already does no harm.
  if (edited_ && !buffer_.empty()) AcceptString();
  IToolWindow* window = Window();
  const auto song = Song();
  if (window == nullptr || !song) return nullptr;
  const CursorLocation& marker = window->GetState().markerPos;
  const auto stave = marker.stave.lock();
  if (!stave || !marker.isValid) return nullptr;
  QV_LOG_DEBUG("BuildNewObject {} staveAndPitch {}", stave->GetName(), marker.pitch);
  buffer_.clear();
  return std::make_shared<Lyric>(Context(), song, Notifier(), Context()->GetUndoManager(),
                                 song->GetCurrentTrack(), stave, marker.tick, marker.pitch, 0,
                                 std::string(), SharedFont(Context()->GetDefaultFont()),
                                 alignment::kCentred);
}

void LyricTool::Preview() {
  IToolWindow* window = Window();
  if (window == nullptr) return;
  // Empty text removes the preview, even though the object still holds the last text that was not
  // empty.
  if (buffer_.empty() || !edited_) {
    window->SetUserCursor({});
    return;
  }
  const Point at = window->GetState().marker.point;
  // The painter owns a share of the lyric and a copy of the point, so it can still paint after
  // edited_ has been reset.
  window->SetUserCursor([object = edited_, at](gdi::DeviceContext& dc) {
    const graphics::win::BaseDeviceContext modes = PreviewModes(dc);
    object->Draw(dc, at, nullptr, kNoTick);
  });
}

void LyricTool::OnChar(std::string text) {
  // edited_ can be null while editing_ is true, after a step to a place where no lyric could be
  // built; text typed there is ignored.
  if (!editing_ || !edited_) return;
  buffer_ = std::move(text);
  if (!buffer_.empty()) edited_->SetText(buffer_);
  Preview();
}

void LyricTool::AcceptString() {
  IToolWindow* window = Window();
  if (window != nullptr) {
    window->SetUserCursor({});
    window->HideMarker();
  }
  if (!edited_ || buffer_.empty() || !edited_->GetStave() || !edited_->GetTrack()) return;
  // Moving the pointer out leaves edited_ null, so a second accept finds nothing and cannot store
  // the same lyric twice.
  auto object = std::move(edited_);
  object->SetText(buffer_);
  object->Incorporate(object->GetStave(), object->GetTick(), object->GetPitch());
  buffer_.clear();
  if (window != nullptr) window->ShowMarker(window->GetState().marker.point);
}

// Also with no object left: a Tab past the last position leaves the entry without one.
void LyricTool::CancelEdit() {
  if (IToolWindow* window = Window()) window->SetUserCursor({});
  edited_.reset();
  buffer_.clear();
  editing_ = false;
  Notifier()->Notify(kEditTopic, "end");
}

void LyricTool::AcceptEdit() {
  AcceptString();
  EndEdit();
}

void LyricTool::EditNext() {
  // Storing comes before the marker moves and the next lyric is built, since the buffer still
  // belongs to the old one. editing_ is left alone, so typing goes straight on in the new entry.
  AcceptString();
  if (IToolWindow* window = Window()) window->MoveMarkerRight();
  edited_ = BuildNewObject();
}

void LyricTool::EditPrevious() {
  AcceptString();
  if (IToolWindow* window = Window()) window->MoveMarkerLeft();
  edited_ = BuildNewObject();
}

bool LyricTool::RButtonDown(DC&, Point, Keys) {
  if (edited_) AcceptEdit();
  return true;
}

}  // namespace qv
