/*
 * Drives a page window with synthesized mouse events, one simulated desktop click, notifier topics
 * and direct calls, and checks what reaches the tool, the song, the context and the overlay. Mouse
 * tests put a recording or misbehaving tool into the context and send client points, which the
 * tool receives as page points. Playback tests notify topics and then run the dispatcher by hand,
 * because the tracker changes only when its queued task runs. Marker, zoom and command tests call
 * the window and read back its state. Scrolling and zoom alter the mapping, so expected points are
 * computed through the window itself.
 */
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gui/view/pagewindowfixture.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/playback/sharedmidiouthandle.h"
#include "support/nulltool.h"
#include "support/pictureink.h"

namespace qv::test {
namespace {

// A tool that records the page points of the calls it gets.
class RecordingTool final : public NullTool {
 public:
  RecordingTool() : NullTool(2) {}
  bool LButtonDown(DC&, Point point, Keys) override {
    leftDowns.push_back(point);
    return true;
  }
  bool RButtonDown(DC&, Point point, Keys) override {
    rightDowns.push_back(point);
    return true;
  }
  bool MouseMove(DC&, Point point, Keys) override {
    moves.push_back(point);
    return true;
  }
  std::vector<Point> leftDowns;
  std::vector<Point> rightDowns;
  std::vector<Point> moves;
};

class PageWindowInput : public PageWindowTest {
 protected:
  // The base setup builds the song, frame and window, so the tool goes in afterwards.
  // selectedTools starts empty, so an entry found later comes from the input under test.
  void SetUp() override {
    PageWindowTest::SetUp();
    context.currentTool = tool;
    context.selectedTools.clear();
  }
  // The handler is called directly, so the event is fully handled when Send returns and no event
  // loop has to run. The position is in client pixels and may lie outside the window, such as x =
  // -5.
  void Send(wxEventType type, wxPoint at) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
  }
  // Shared with the context, so a test can read the recorded points after the window has called
  // the tool.
  std::shared_ptr<RecordingTool> tool = std::make_shared<RecordingTool>();

  // The tracker as the paint shows it: one line down the system holding the tick, at the
  // system's last mark for that tick, and nothing else over the page.
  void ExpectTrackerAt(Tick tick) {
    // A system's tick range is half open: a tick equal to its end tick belongs to a following
    // system.
    const auto& rulers = context.GetLayout().GetRulers();
    const auto system = std::ranges::find_if(rulers, [tick](const auto& ruler) {
      return ruler->GetStartTick() <= tick && tick < ruler->GetEndTick();
    });
    ASSERT_NE(system, rulers.end());
    const auto& marks = (*system)->GetMarks();
    // One tick can have several marks, and the last one counts, hence the search from the back.
    // With marks at ticks 0, 240, 240 and 480, tick 240 finds the third.
    const auto mark = std::ranges::find_if(marks.rbegin(), marks.rend(),
                                           [tick](const RuleMark& m) { return m.tick == tick; });
    ASSERT_NE(mark, marks.rend());
    const auto top = ToDevice({mark->x, (*system)->GetTop()});
    const auto bottom = ToDevice({mark->x, (*system)->GetBottom()});
    const gdi::Surface& store = *window->GetBackingStore();
    const auto painted = Painted();
    // With top.x at 200, columns 199 to 201 count as the line, which leaves room for rounding and
    // line width.
    const auto onLine = [&top](int x, int) { return std::abs(x - top.x) <= 1; };
    const Ink line = Difference(store, *painted, onLine);
    const Ink elsewhere = Difference(store, *painted, [&](int x, int y) { return !onLine(x, y); });
    EXPECT_EQ(elsewhere.count, 0) << "ink at " << elsewhere.box.left << "," << elsewhere.box.top
                                  << " beside the line at x " << top.x;
    // A system may reach beyond the visible rows, so the expected span is clipped to the store. A
    // top of -20 and a bottom of 900 in a store 700 high leave rows 0 to 699.
    const int first = std::max(top.y, 0);
    const int last = std::min(bottom.y, store.PixelSize().height - 1);
    ASSERT_LT(first, last);
    // An unbroken line changes at least one pixel per row. The box limits below also demand that
    // it reaches both ends, give or take a row.
    EXPECT_GE(line.count, last - first) << "at x " << top.x;
    EXPECT_LE(line.box.top, first + 1);
    EXPECT_GE(line.box.bottom, last - 1);
  }
};

// A tool showing its drawing under the mouse and holding a note preview.
class PreviewingTool final : public NullTool {
 public:
  PreviewingTool() : NullTool(2) {}
  [[nodiscard]] bool IsUserCursorShown() const override { return shown; }
  void HideUserCursor(DC&) override {
    shown = false;
    ++hides;
  }
  // The tool keeps ownership; after ResetNotePreview this returns null.
  [[nodiscard]] play::SharedMidiOutHandle* GetNotePreview() const override { return preview.get(); }
  void ResetNotePreview() override { preview.reset(); }

  bool shown = true;
  int hides = 0;
  std::shared_ptr<play::SharedMidiOutHandle> preview =
      std::make_shared<play::SharedMidiOutHandle>(0, nullptr);
};

// A note tool whose every gesture changes the song half-way, takes the mouse and then fails.
class FailingTool final : public NullTool {
 public:
  explicit FailingTool(std::function<void()> halfEdit)
      : NullTool(2), halfEdit_(std::move(halfEdit)) {}
  bool LButtonDown(DC&, Point, Keys) override { return Fail(); }
  bool LButtonUp(DC&, Point, Keys) override { return Fail(); }
  bool LButtonDblClk(DC&, Point, Keys) override { return Fail(); }
  bool RButtonDown(DC&, Point, Keys) override { return Fail(); }
  bool RButtonDblClk(DC&, Point, Keys) override { return Fail(); }
  bool MouseMove(DC&, Point, Keys) override { return Fail(); }
  // Leaving the window calls none of the mouse methods above; the window asks this question
  // instead, and that is where the leave gesture fails.
  [[nodiscard]] bool IsUserCursorShown() const override { return Fail(); }

 private:
  // Returns bool only so that the overrides can return the call; it ends in the throw. It is const
  // because IsUserCursorShown is.
  bool Fail() const {
    halfEdit_();
    throw std::runtime_error("disk on fire");
  }
  std::function<void()> halfEdit_;
};

// Whatever the mouse did, a failing tool leaves the song as it was, lets the mouse go and
// says so in one box named for the tool and the gesture.
TEST_F(PageWindowInput, AFailingToolLeavesTheSongAsItWasAndSaysSoOnce) {
  context.currentTool = std::make_shared<FailingTool>([this] {
    song->StartNewOperation("Justify", kUndoableOperation);
    endOfSong->SetJustify(true);
    window->SetCapture();
  });
  // Taken before the first gesture, so an operation left on the undo stack by one row shows in
  // that row's comparison.
  const std::uint64_t undoCount = undoManager.GetUndo().UndoCount();
  const struct {
    wxEventType type;
    const char* message;
  } cases[] = {
      {wxEVT_LEFT_DOWN, "Note tool click failed: disk on fire"},
      {wxEVT_LEFT_UP, "Note tool release failed: disk on fire"},
      {wxEVT_LEFT_DCLICK, "Note tool double click failed: disk on fire"},
      {wxEVT_RIGHT_DOWN, "Note tool right click failed: disk on fire"},
      {wxEVT_RIGHT_DCLICK, "Note tool right double click failed: disk on fire"},
      {wxEVT_MOTION, "Note tool move failed: disk on fire"},
      {wxEVT_LEAVE_WINDOW, "Note tool leave failed: disk on fire"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.message);
    // Emptied for each row, so the size of 1 below counts the boxes of this gesture alone.
    messageBox.shown.clear();
    Send(row.type, {400, 300});
    EXPECT_FALSE(endOfSong->IsJustify());
    EXPECT_EQ(undoManager.GetUndo().UndoCount(), undoCount);
    EXPECT_FALSE(window->HasCapture());
    ASSERT_EQ(messageBox.shown.size(), 1u);
    EXPECT_EQ(messageBox.shown[0].text, row.message);
  }
}

using ToolCursorOffPage = PageWindowInput;

// The window asks IsUserCursorShown before it calls HideUserCursor. The first leave turns that
// answer to false, so the second one must not raise the count.
TEST_F(ToolCursorOffPage, LeavingThePageHidesTheToolsDrawingAndLetsThePreviewGo) {
  const auto previewing = std::make_shared<PreviewingTool>();
  context.currentTool = previewing;
  Send(wxEVT_LEAVE_WINDOW, {-5, 200});
  EXPECT_EQ(previewing->hides, 1);
  EXPECT_FALSE(previewing->shown);
  EXPECT_EQ(previewing->preview, nullptr);

  Send(wxEVT_LEAVE_WINDOW, {-5, 200});
  EXPECT_EQ(previewing->hides, 1) << "nothing shown, nothing to hide";
}

// An allowed right click both selects tool 1 and passes the point on. With rightButtonSetPointer
// off neither happens, so both sizes stay at 1.
TEST_F(PageWindowInput, RightClicksReachTheToolOnlyWhenAllowed) {
  Send(wxEVT_RIGHT_DOWN, {300, 200});
  ASSERT_EQ(tool->rightDowns.size(), 1u);
  EXPECT_EQ(tool->rightDowns[0], ToPage({300, 200}));
  EXPECT_EQ(context.selectedTools, (std::vector<int>{1}));
  flags.rightButtonSetPointer = false;
  Send(wxEVT_RIGHT_DOWN, {300, 200});
  EXPECT_EQ(tool->rightDowns.size(), 1u);
  EXPECT_EQ(context.selectedTools.size(), 1u);
}

TEST_F(PageWindowInput, MovesAlwaysReachTheToolButRepublishOnlyNewPositions) {
  int published = 0;
  auto connection =
      notifier.Subscribe(0, INotifier::CursorFunction([&](const CursorLocation&) { ++published; }));
  const auto stave = Of(Kind::Stave).front()->GetRect();
  // Half a gap below the stave's top lies its first line; halfway along it the mouse has a valid
  // position to publish.
  const auto at = ToDevice({(stave.left + stave.right) / 2, stave.top + kSystemsLineGap / 2});
  Send(wxEVT_MOTION, {at.x, at.y});
  Send(wxEVT_MOTION, {at.x, at.y});
  EXPECT_EQ(tool->moves.size(), 2u);
  EXPECT_EQ(published, 1);
  EXPECT_TRUE(window->GetState().mousePos.isValid);
  // The slot refers to the local counter, so it is cut before the counter goes out of scope.
  connection.disconnect();
}

TEST_F(PageWindowInput, TheWheelScrollsByLines) {
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.SetEventObject(window);
  // A rotation of -120 over a delta of 120 is one notch down. At 3 lines per notch the position
  // becomes 6, so a line is worth two scroll units.
  wheel.m_wheelRotation = -120;
  wheel.m_wheelDelta = 120;
  wheel.m_linesPerAction = 3;
  wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
  window->GetEventHandler()->ProcessEvent(wheel);
  EXPECT_EQ(window->GetScroller().Y().position, 6);
}

TEST_F(PageWindowInput, ARealClickReachesTheTool) {
  window->SetFocus();
  Pump();
  const wxPoint target = window->ClientToScreen(wxPoint(400, 300));
  wxUIActionSimulator simulator;
  simulator.MouseMove(target);
  simulator.MouseClick();
  // The simulated click travels through the desktop and arrives at an unknown time. The loop
  // yields to wx until the tool has it, for at most five seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (tool->leftDowns.empty() && std::chrono::steady_clock::now() < deadline) {
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(tool->leftDowns.size(), 1u);
  EXPECT_EQ(tool->leftDowns[0], ToPage({400, 300}));
}

TEST_F(PageWindowInput, TrackerMovesOnlyWhenTheDispatcherRuns) {
  std::thread timer([this] {
    for (const char* tick : {"240", "480", "960"}) notifier.Notify("Play.Tick", tick);
  });
  // After the join all three ticks have been notified, yet the state and the picture are
  // unchanged. They share one pending task, which shows the latest value, 960.
  timer.join();
  EXPECT_FALSE(window->GetState().tracker.valid);
  EXPECT_EQ(Difference(*window->GetBackingStore(), *Painted()).count, 0);
  EXPECT_EQ(dispatcher.Pending(), 1u);
  dispatcher.RunPending();
  ASSERT_TRUE(window->GetState().tracker.valid);
  ExpectTrackerAt(960);
  // The line moves with the next tick; a value that is no tick posts nothing and leaves it.
  notifier.Notify("Play.Tick", "1440");
  dispatcher.RunPending();
  ExpectTrackerAt(1440);
  notifier.Notify("Play.Tick", "later");
  EXPECT_EQ(dispatcher.Pending(), 0u);
  // The finish also comes from another thread; once its task has run, the overlay adds nothing to
  // the store.
  std::thread finish([this] { notifier.Notify("Play.Finish", "1000"); });
  finish.join();
  dispatcher.RunPending();
  EXPECT_FALSE(window->GetState().tracker.shown);
  EXPECT_EQ(Difference(*window->GetBackingStore(), *Painted()).count, 0);
}

TEST_F(PageWindowInput, TasksQueuedForAClosedWindowDoNothing) {
  notifier.Notify("Play.Tick", "480");
  context.pageWindow = nullptr;
  // A top-level window is deleted in idle time, not inside Destroy, so Pump has to run before it
  // is really gone.
  frame->Destroy();
  Pump();
  // TearDown destroys whatever frame points to, so it needs a live one.
  frame = new wxFrame(nullptr, wxID_ANY, "after");
  window = nullptr;
  // The old task still counts as run, but has to notice that its window is gone. The next tick
  // queues nothing.
  EXPECT_EQ(dispatcher.RunPending(), 1u);
  notifier.Notify("Play.Tick", "960");
  EXPECT_EQ(dispatcher.Pending(), 0u);
}

// With 240 ticks per division, one step right goes from 480 to 720 and two steps left go back to
// 240.
TEST_F(PageWindowInput, MarkerStepsByDivisionsAndStopsAtTheEnd) {
  window->SetMarkerPosBP(480, 35, upper, true);
  ASSERT_TRUE(window->GetState().marker.shown);
  EXPECT_EQ(window->GetState().markerPos.tick, 480);
  EXPECT_EQ(window->GetOverlay().Shapes().size(), 2u);
  window->MoveMarkerRight();
  EXPECT_EQ(window->GetState().markerPos.tick, 720);
  window->MoveMarkerLeft();
  window->MoveMarkerLeft();
  EXPECT_EQ(window->GetState().markerPos.tick, 240);
  // Paste and the region edits read the marker from the context.
  EXPECT_EQ(states.GetEditState().markerPosition.tick, 240);
  const auto point = window->GetState().marker.point;
  // The song's end and any tick past it are refused, and the marker keeps both its tick and its
  // point.
  window->SetMarkerPosBP(kSongEnd, 35, upper, true);
  window->SetMarkerPosBP(kSongEnd + 10, 35, upper, true);
  EXPECT_EQ(window->GetState().markerPos.tick, 240);
  EXPECT_EQ(window->GetState().marker.point, point);
  // A division width of 0 leaves the marker.
  context.ticksPerDivision = 0;
  window->MoveMarkerRight();
  EXPECT_EQ(window->GetState().markerPos.tick, 240);
  // A point off the page is clamped to it: x = -5 becomes 0, and the huge y becomes 13970, the
  // page's bottom edge.
  window->MoveMarkerTo({-5, 10000000});
  EXPECT_EQ(window->GetState().marker.point, (geom::Point<int>{0, 13970}));
}

// The marker's pitch is a stave position: a step keeps its line, and Up or Down before a step
// choose the line it steps on.
TEST_F(PageWindowInput, MarkerStepsKeepTheirLineAndFollowUpAndDown) {
  window->SetMarkerPosBP(480, 35, upper, true);
  const geom::Point<int> middleLine = window->GetState().marker.point;
  // Reading the pitch back from the drawn point must give 35 again, or repeated steps would drift
  // off the line.
  window->SetMarkerAtPoint(middleLine, upper);
  EXPECT_EQ(window->GetState().markerPos.pitch, 35);
  window->MoveMarkerRight();
  window->MoveMarkerRight();
  EXPECT_EQ(window->GetState().markerPos.pitch, 35);
  EXPECT_EQ(window->GetState().marker.point.y, middleLine.y);
  // The arrows leave markerPos alone and only prepare the next step, which then lands two
  // positions higher, at 37. Higher on the page means a smaller y.
  window->OnUpArrow();
  window->OnUpArrow();
  EXPECT_EQ(window->GetState().markerPos.pitch, 35);
  window->MoveMarkerLeft();
  EXPECT_EQ(window->GetState().markerPos.pitch, 37);
  EXPECT_LT(window->GetState().marker.point.y, middleLine.y);
  // One marker drawn, none left behind.
  EXPECT_EQ(window->GetOverlay().Shapes().size(), 2u);
}

TEST_F(PageWindowInput, ZoomingAnEmptyRectangleChangesNothing) {
  const double before = context.zoomScale;
  window->ZoomWindow({500, 500, 500, 500});
  EXPECT_EQ(context.zoomScale, before);
  window->ZoomIn(4);
  EXPECT_GT(context.zoomScale, before);
  const double zoomedIn = context.zoomScale;
  // No client height: fitting the page height changes nothing.
  window->SetSize(wxSize(300, 0));
  window->ZoomPage();
  EXPECT_EQ(context.zoomScale, zoomedIn);
  window->ZoomPageWidth();
  // The page is 816 pixels wide at scale 1, so a client width of 300 would give about 0.37.
  EXPECT_NEAR(context.zoomScale, window->GetClientSize().GetWidth() / 816.0, 1e-9);
}

TEST_F(PageWindowInput, ScrollBarMessagesAnnounceTheScroll) {
  wxScrollWinEvent event(wxEVT_SCROLLWIN_PAGEDOWN, 0, wxVERTICAL);
  event.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(event);
  EXPECT_GT(window->GetScroller().Y().position, 0);
  // Guards the index below, which reads the last but one topic.
  ASSERT_GE(notifier.topics.size(), 2u);
  EXPECT_EQ(notifier.topics[notifier.topics.size() - 2].second, "start");
  EXPECT_EQ(notifier.topics.back().second, "finish");
}

// ExecuteCommand returns true for the commands it knows and false for others, such as 4242. The
// steps build on each other: GotoStart undoes the scroll of PageDown, and the click needs the
// marker set before it.
TEST_F(PageWindowInput, ForwardedCommandsRunTheirOperations) {
  EXPECT_TRUE(window->ExecuteCommand(cmd::PageDown));
  EXPECT_GT(window->GetScroller().Y().position, 0);
  EXPECT_TRUE(window->ExecuteCommand(cmd::GotoStart));
  EXPECT_EQ(window->GetScroller().Y().position, 0);
  EXPECT_TRUE(window->ExecuteCommand(cmd::EscapeKey));
  EXPECT_EQ(context.selectedTools, (std::vector<int>{1}));
  context.zoomScale = 2.0;
  EXPECT_TRUE(window->ExecuteCommand(cmd::Zoom100));
  EXPECT_EQ(context.zoomScale, 1.0);
  window->SetMarkerPosBP(480, 35, upper, true);
  EXPECT_TRUE(window->ExecuteCommand(cmd::CursorRight));
  EXPECT_EQ(window->GetState().markerPos.tick, 720);
  EXPECT_TRUE(window->ExecuteCommand(cmd::ClickAtMarker));
  EXPECT_EQ(tool->leftDowns.size(), 1u);
  EXPECT_FALSE(window->ExecuteCommand(4242));
}

}  // namespace
}  // namespace qv::test
