// The palettes as the user meets them: restored at their stored places in a real frame,
// dragged with the real mouse, and each button clicked.
#include "gui/palettes/workwindow.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "gui/palettes/palettewindow.h"
#include "gui/palettes/zeltbitbutton.h"
#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/palettes/palettefixture.h"
#include "qvcore/palettes/prototypepalettecontroller.h"
#include "support/settle.h"

namespace qv::test {
namespace {

class WorkWindowTest : public ::testing::Test, public PaletteFixture {
 protected:
  WorkWindowTest() {
    // A static local, so the fonts are added once per process and later tests reuse the result. A
    // failure is reported by every test that builds the fixture.
    static const bool fonts =
        gdi::FontSystem::Instance().AddPrivateFontDir(qv::test::ShippedFonts()).has_value();
    EXPECT_TRUE(fonts);
    window->SetClientSize(800, 600);
    work->SetSize(0, 0, 800, 600);
    // The last argument runs each step directly and reports success. Nothing catches an exception
    // here, so one thrown by a step reaches the test.
    work->AttachPalettes(&context, &notifier, &frame, {},
                         [](std::string_view, const std::function<void()>& step) {
                           step();
                           return true;
                         });
  }
  // The palettes go first, while the fixture's context, notifier and frame still exist. Destroying
  // a top-level window only schedules its deletion, so the pending events are processed to carry
  // it out before the next test.
  ~WorkWindowTest() override {
    work->DestroyPalettes();
    window->Destroy();
    wxTheApp->ProcessPendingEvents();
  }

  // Lets the toolkit show, place and paint what it was asked to.
  static void Settle() { test::Settle(20); }

  wxFrame* window = new wxFrame(nullptr, wxID_ANY, "palettes");
  // Declared after window because it is built as its child. The parent deletes it, so the
  // destructor does not.
  WorkWindow* work = new WorkWindow(window);
};

TEST_F(WorkWindowTest, EmptyConfigurationHidesEveryPaletteAndStoredOnesAppearInPlace) {
  work->RestorePaletteLayout();
  for (const auto& record : PaletteRecords())
    EXPECT_FALSE(work->IsVisible(record.kind)) << record.configName;
  // The note palette is given only a corner, and its 74 by 280 size comes from the palette itself.
  // The track palette also stores its bottom right corner: (500, 260) less (300, 50) gives 200 by
  // 210.
  config->SetBool("Layout.NotePalette.Visible", true);
  config->SetPoint("Layout.NotePalette", {120, 40});
  config->SetBool("Layout.TrackPalette.Visible", true);
  config->SetPoint("Layout.TrackPalette", {300, 50});
  config->SetPoint("Layout.TrackPalette.BottomRight", {500, 260});
  work->RestorePaletteLayout();
  EXPECT_TRUE(work->IsVisible(PaletteKind::Note));
  EXPECT_EQ(work->GetPalette(PaletteKind::Note)->GetRect(), wxRect(120, 40, 74, 280));
  EXPECT_EQ(work->GetPalette(PaletteKind::Track)->GetRect(), wxRect(300, 50, 200, 210));
  // Hidden after the restore and before the save, so the stored true has to be overwritten with
  // false.
  work->Show(PaletteKind::Note, false);
  work->SavePaletteLayout();
  EXPECT_FALSE(config->GetBool("Layout.NotePalette.Visible", true));
  EXPECT_EQ(config->GetPoint("Layout.TrackPalette.BottomRight", {}), (geom::Point<int>{500, 260}));
}

TEST_F(WorkWindowTest, EveryButtonSelectsTheNoteToolAndMakesItsPaletteCurrent) {
  for (const auto& record : PaletteRecords()) {
    if (record.style == PaletteStyle::List) continue;
    PaletteWindow* palette = work->GetPalette(record.kind);
    for (std::size_t i = 0; i < palette->Controller().Buttons().size(); ++i) {
      const int id = palette->Controller().Buttons()[i].commandId;
      SCOPED_TRACE(id);
      // Cleared before each click, so what an earlier button left behind cannot satisfy the checks
      // for this one.
      context.selectedTools.clear();
      frame.SetCurrentPalette(nullptr);
      wxCommandEvent click(wxEVT_BUTTON, id);
      click.SetEventObject(palette->Button(i));
      // The event goes straight to the palette with the button as its source, as a command event
      // would arrive from a child. The palettes need not be visible for this.
      palette->GetEventHandler()->ProcessEvent(click);
      EXPECT_EQ(frame.current, &palette->Controller());
      EXPECT_EQ(context.selectedTools.empty() ? 0 : context.selectedTools.back(), kNoteTool);
      EXPECT_EQ(Published("QVBaseWnd.CurrentPalette").back(), record.title);
      if (record.style == PaletteStyle::PrototypeButtons) {
        EXPECT_EQ(palette->Button(i)->GetState(), kButtonPressed);
        EXPECT_EQ(tool->prototypes.back(),
                  static_cast<PrototypePaletteController&>(palette->Controller()).GetPrototype());
      }
    }
  }
  const PaletteWindow* notes = work->GetPalette(PaletteKind::Note);
  // The first child is taken as a button without a check. After the whole round of clicks it must
  // read released, so a press does not stay behind on it.
  EXPECT_EQ(static_cast<const ZeltBitButton*>(notes->GetChildren()[0])->GetState(),
            kButtonReleased);
}

TEST_F(WorkWindowTest, DraggingStopsAtTheWorkWindowEdges) {
  config->SetBool("Layout.ClefPalette.Visible", true);
  config->SetPoint("Layout.ClefPalette", {200, 200});
  // Away from the screen's corner, so the pointer has room to go 100 pixels left of the work
  // window and 150 above it.
  window->Move(300, 300);
  window->Show();
  work->RestorePaletteLayout();
  Settle();
  PaletteWindow* clefs = work->GetPalette(PaletteKind::Clef);
  // The point where the palette is held, 10 across and 5 down in its client area. Without a stop,
  // the drag would carry the palette more than 100 pixels out of the work window on both axes.
  const wxPoint grip = clefs->ClientToScreen(wxPoint(10, 5));
  wxUIActionSimulator mouse;
  mouse.MouseMove(grip);
  Settle();
  // Press, move and release are each followed by Settle, because simulated input arrives through
  // the event queue and the next step depends on the one before.
  mouse.MouseDown();
  Settle();
  const wxPoint farAway = work->ClientToScreen(wxPoint(-100, -150));
  mouse.MouseMove(farAway.x, farAway.y);
  Settle();
  mouse.MouseUp();
  Settle();
  // The left edge stops the border and the click's offset left of the work window; the top
  // stops the border above it.
  EXPECT_EQ(clefs->GetPosition(), wxPoint(-11, -1));
  // Moving a palette must not make it the current one; that is left to its buttons.
  EXPECT_EQ(frame.current, nullptr);
}

}  // namespace
}  // namespace qv::test
