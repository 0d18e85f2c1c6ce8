// The editing tools driven by real mouse input in the page window: a note clicked in, dragged
// up a step, double-clicked, and both edits undone; the song and the painted page agree. Space
// clicks at the marker as the mouse would.

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "gui/view/pagewindowfixture.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/config.h"
#include "qvcore/model/stavepitch.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/note.h"
#include "qvcore/view/currenttoolproperties.h"
#include "qvcore/view/musictoolfactory.h"
#include "support/settle.h"

namespace qv::test {
namespace {

class ToolMouse : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    context.currentToolProperties = &properties;
    context.snap = static_cast<int>(Snap::On);
    // A drag keeps notes within the pitches the configuration lets a score keep.
    context.config = std::make_shared<Config>(nullptr);
    track = MakeTrack(&context, song, &notifier, &undoManager, "Melody", 0, 0, "", 0xff000000, 0x90,
                      100, ObjectAttributes{}, 0);
    song->AddToList(track);
    song->SetCurrentTrack(track);
    song->ClearUndoHistory();
    window->SetFocus();
    Pump();
  }
  void Use(int toolId) {
    context.currentTool =
        MakeMusicTool(toolId, &context, &notifier, [](auto&&...) { return true; });
    context.currentTool->CreateCursor();
  }
  // The page as the paint shows it after an edit.
  void Repaint() {
    list.SetNeedsRebuild(true);
    window->Invalidate(true);
    window->UpdateBackingStore();
  }
  geom::Point<int> PagePoint(Tick tick, int stavePosition) {
    auto& layout = context.GetLayout();
    const auto ruler = layout.GetRulerFromTick(tick);
    EXPECT_NE(ruler, nullptr);
    layout.SelectRuler(ruler);
    return {layout.GetXOfTick(tick, RuleMarkType::Division, Snap::Off).value_or(0),
            layout.GetYFromStavePosition(*ruler, StavePitch(upper, stavePosition))};
  }
  wxPoint Screen(geom::Point<int> page) {
    const auto device = ToDevice(page);
    return window->ClientToScreen(wxPoint(device.x, device.y));
  }
  // Lets the toolkit deliver until the condition holds (five seconds at most).
  static bool Await(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      wxYield();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  // Longer than the double-click time, so the next press is a press of its own.
  static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(700)); }
  static void Settle() { test::Settle(10, std::chrono::milliseconds(10)); }
  std::shared_ptr<Note> TheNote() const {
    for (const auto& [key, object] : song->GetNoteList()) {
      if (auto note = std::dynamic_pointer_cast<Note>(object)) return note;
    }
    return nullptr;
  }
  // Whether the painted page shows ink where a note head at the anchor is drawn (the head
  // lies left of the anchor, the stem on it).
  bool HeadAt(geom::Point<int> page) {
    const auto device = ToDevice(page);
    // Two pixels above the head's centre: a head one step lower does not reach them.
    for (int dx = -15; dx <= -2; ++dx) {
      if (IsDark(StorePixel(device.x + dx, device.y - 2))) return true;
    }
    return false;
  }

  CurrentToolProperties properties{&context, &notifier};
  std::shared_ptr<Track> track;
  wxUIActionSimulator mouse;
};

TEST_F(ToolMouse, ClickInDragUpDoubleClickAndUndoTwice) {
  const Tick tick = BarTick(2);
  const auto place = PagePoint(tick, 37);
  // The program's stave spacing at 100%: its line gap is two and a half times this song's, so
  // a step is three or four pixels.
  window->ZoomWindow({place.x - 2646, place.y - 1852, place.x + 2646, place.y + 1852});
  Repaint();
  Use(kNoteTool);
  mouse.MouseMove(Screen({place.x + 20, place.y + 20}));
  Settle();
  mouse.MouseMove(Screen(place));
  Settle();
  EXPECT_TRUE(window->HasUserCursor()) << "the note follows the mouse";
  mouse.MouseClick();
  ASSERT_TRUE(Await([&] { return TheNote() != nullptr; }));
  const auto note = TheNote();
  EXPECT_EQ(note->GetTick(), tick);
  EXPECT_EQ(note->GetPitch(), 37 + 6);
  EXPECT_EQ(undoManager.GetUndo().GetUndoName(), "Add Note");

  Use(kPointerTool);
  Repaint();
  EXPECT_FALSE(window->HasUserCursor());
  const auto above = PagePoint(tick, 38);
  Pause();
  mouse.MouseMove(Screen(place));
  Settle();
  mouse.MouseDown();
  Settle();
  // Straight up by the step: as far as the move tolerance, or one pixel more.
  ASSERT_GE(Screen(place).y - Screen(above).y, 3);
  ASSERT_LE(Screen(place).y - Screen(above).y, 4);
  mouse.MouseMove(Screen(above));
  Settle();
  mouse.MouseUp();
  ASSERT_TRUE(Await([&] { return note->GetPitch() == 38 + 6; }))
      << "pitch " << note->GetPitch() << " after " << Screen(place).y - Screen(above).y
      << " pixels up";
  EXPECT_EQ(note->GetTick(), tick);
  EXPECT_FALSE(window->HasCapture());

  Repaint();
  EXPECT_TRUE(HeadAt(above)) << "the page shows the moved note";
  const auto orientation = note->GetProperties().at("orientation");
  Pause();
  mouse.MouseMove(Screen(above));
  Settle();
  mouse.MouseDblClick();
  ASSERT_TRUE(Await([&] { return note->GetProperties().at("orientation") != orientation; }));
  Settle();
  EXPECT_FALSE(window->HasCapture());

  song->Undo();
  song->Undo();
  EXPECT_EQ(note->GetPitch(), 37 + 6);
  EXPECT_EQ(note->GetProperties().at("orientation"), orientation);
  Repaint();
  EXPECT_FALSE(HeadAt(above)) << "the screen shows the note where the song has it";
}

TEST_F(ToolMouse, SpaceUnderThePointerIsAWholeClickAtTheMarker) {
  Use(kPointerTool);
  window->SetMarkerPosBP(BarTick(2), 35, upper, true);
  const auto shapes = window->GetOverlay().Shapes();
  ASSERT_TRUE(window->ExecuteCommand(cmd::ClickAtMarker));
  EXPECT_FALSE(window->HasCapture()) << "the next click, on a menu too, goes where it is aimed";
  const auto elsewhere = ToDevice(PagePoint(BarTick(3), 30));
  wxMouseEvent move(wxEVT_MOTION);
  move.SetPosition({elsewhere.x, elsewhere.y});
  move.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(move);
  EXPECT_TRUE(window->GetOverlay().Shapes() == shapes) << "no rubber band follows the mouse";
  EXPECT_EQ(window->GetState().markerPos.tick, BarTick(2));
}

}  // namespace
}  // namespace qv::test
