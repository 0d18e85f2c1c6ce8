// The nine regions drawn through the display list into PNG files in the build folder: one
// treble stave for each kind, two systems of two bars. On "region_page_one.png" every region
// lies inside the first system; on "region_page_split.png" every region runs from the second
// bar of the first system into the second system, so its first part reaches the right margin
// and its last part starts after the clef of the second system. On paper the multi-bar rest
// prints only when its stave is the one printable stave.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/drawingfixture.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/display/font.h"
#include "qvcore/events/regionfactory.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/records/displaysettings.h"
#include "support/handmadepage.h"
#include "support/picturefolder.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;
using Kind = DisplayObjectType;
using Rect = geom::Rect<int>;

constexpr int kGap = 20;
constexpr int kBand = 12 * kGap;  // space above 4, the stave, space below 4
constexpr int kLeft = 200;        // the opening bar line
constexpr int kRight = 2600;      // the closing bar line: the right margin's edge
constexpr int kSystemGap = 200;
constexpr int kPerInch = 600;

struct Placed {
  int code;
  int pitch;  // through the treble clef: 41 the middle line
  int number;
};

// Hairpins and pedals below the stave, octave and volta lines above, the rest on its middle.
constexpr Placed kPlaced[] = {{42, 31, 0}, {43, 31, 0}, {45, 49, 0}, {44, 31, 0}, {41, 31, 0},
                              {48, 31, 0}, {46, 49, 1}, {47, 49, 2}, {72, 41, 12}};
constexpr int kStaves = static_cast<int>(std::size(kPlaced));

// One system's marks from `start`: bar line, clef, time signature, then two bars of four beats.
std::vector<RuleMark> SystemMarks(Tick start) {
  using T = RuleMarkType;
  std::vector<RuleMark> marks{
      {kLeft, start, T::Bar}, {kLeft + 40, start, T::Clef}, {kLeft + 200, start, T::TimeSig}};
  const int barWidth = (kRight - kLeft - 320) / 2;
  for (int bar = 0; bar < 2; ++bar) {
    const int barLeft = kLeft + 320 + bar * barWidth;
    const Tick barTick = start + 960 * bar;
    if (bar == 1) marks.push_back({barLeft - 60, barTick, T::Bar});
    for (int beat = 0; beat < 4; ++beat) {
      marks.push_back({barLeft + beat * barWidth / 4, barTick + 240 * beat, T::Division});
    }
  }
  marks.push_back({kRight, start + 1920, T::Bar});
  return marks;
}

class RegionPageTest : public PageTest {
 protected:
  RegionPageTest() : textFont(TextFont()), page(PageSize::Create()), list(&context, &notifier) {
    context.font = &textFont;
    context.controlFlags = &flags;
    context.displaySettings = &display;
    context.pageSize = page.get();
    context.lineGap = kGap;
    page->SetPaperSize({kRight + 200, 2 * kSystemHeight() + 600});
    page->SetMargins({100, 100, 200, 100});
    display.minimumRegionSpan = 96;
    for (auto* thickness :
         {&display.crescendoLineThickness, &display.diminuendoLineThickness,
          &display.pedalRegionLineThickness, &display.octaveRegionLineThickness,
          &display.repeatRegionLineThickness, &display.repeatContinueLineThickness}) {
      *thickness = 2;
    }
    display.crescendoGap = 20;
    display.diminuendoGap = 20;
    display.staveLineThickness = 1;
    // The fixture's two staves become the first two of nine treble staves, one band each.
    song->DetachFromList(lower, 1);
    staves = {upper};
    upper->SetSpaceAbove(4);
    for (int index = 1; index < kStaves; ++index) {
      staves.push_back(
          AddStave("S" + std::to_string(index), index + 1, index * kBand, kTrebleKind));
    }
    for (int system = 0; system < 2; ++system) {
      const int top = 100 + system * (kSystemHeight() + kSystemGap);
      systems.push_back(MakeRuler(top, top + kSystemHeight(), 1920 * system, 1920 * (system + 1),
                                  SystemMarks(1920 * system), staves.front(), staves.back()));
      layout.AddRuler(systems.back());
    }
  }
  static int kSystemHeight() { return kStaves * kBand; }

  void AddRegions(Tick tick, Tick end) {
    for (int index = 0; index < kStaves; ++index) {
      const Placed& placed = kPlaced[index];
      auto region = MakeRegion(placed.code, {&context,
                                             song,
                                             &notifier,
                                             &undoManager,
                                             {},
                                             staves[index],
                                             tick,
                                             end,
                                             placed.pitch,
                                             placed.number});
      song->AddToList(region);
      regions.push_back(region);
    }
  }

  // Stave lines, bar lines and clefs of both systems, then the regions.
  void BuildPage(Device device) {
    list.Flush();
    const auto& keySigs = song->GetKeySigList();
    for (const auto& system : systems) {
      for (const auto& stave : staves) {
        const int middle = system->GetTop() + stave->GetScreenOffset() + 6 * kGap;
        list.AddObjects({MakeDisplayObject({kLeft, middle},
                                           {kLeft, middle - 2 * kGap, kRight, middle + 2 * kGap},
                                           stave, Kind::Stave, system, kNoTick)});
        for (const int x : {kLeft, kLeft + 320 + (kRight - kLeft - 320) / 2 - 60, kRight}) {
          list.AddObjects(
              {MakeDisplayObject({x, middle}, {x - 2, middle - 2 * kGap, x + 2, middle + 2 * kGap},
                                 stave, Kind::StaveBar, system, kNoTick)});
        }
        const auto clef = bl::KeySigUtils::ClefForTick(keySigs, 0, stave.get()).value();
        const int clefX = kLeft + 40;
        list.AddObjects({MakeDisplayObject(
            {clefX, middle}, {clefX, middle - 4 * kGap, clefX + 80, middle + 4 * kGap}, clef,
            Kind::RulerClef, system, system->GetStartTick())});
      }
    }
    for (const auto& region : regions) list.AddObjects(region->CreateDisplayObjects(device));
    list.SetNeedsRebuild(false);
  }

  std::unique_ptr<gdi::Surface> Render(Device device) {
    const auto paper = page->GetPaperSize();
    auto surface = gdi::Surface::MakeImage(
                       {paper.width * kPerInch / 1270, paper.height * kPerInch / 1270}, 96, device)
                       .value();
    gdi::DeviceContext dc(*surface);
    dc.SetMapMode(gdi::MM_ISOTROPIC);
    dc.SetWindowExt({1270, 1270});
    dc.SetViewportExt({kPerInch, kPerInch});
    list.ShowObjects(dc);
    return surface;
  }

  void SetUp() override { gdi::testing::RegisterProgramFonts(); }

  // Stored in pixels at 96 to the inch: 2 points, 35 page units, in scale with the small staves.
  static Font TextFont() {
    LogFont description;
    description.height = -3;
    description.SetFaceName("Serif");
    return Font(description);
  }

  ControlFlags flags{&context, &config, &bl::KeySigUtils::KeySigIndexFromName};
  records::DisplaySettings display;
  Font textFont;
  std::shared_ptr<PageSize> page;
  DisplayList list;
  std::vector<std::shared_ptr<Stave>> staves;
  std::vector<std::shared_ptr<Ruler>> systems;
  std::vector<std::shared_ptr<RegionImpl>> regions;
};

TEST_F(RegionPageTest, NineRegionsOnOneSystem) {
  AddRegions(240, 1680);
  notifier.ClearRecords();
  BuildPage(Device::Display);
  EXPECT_EQ(list.GetObjectCount(), 2U * kStaves * 5 + 2U * kStaves);  // whole and handle each
  ASSERT_TRUE(Render(Device::Display)->WritePng(Pictures() / "region_page_one.png").has_value());
  EXPECT_TRUE(notifier.Actions().empty());
}

TEST_F(RegionPageTest, NineRegionsSplitAcrossTwoSystems) {
  AddRegions(960, 2880);
  BuildPage(Device::Display);
  for (const auto& region : regions) {
    const auto parts = region->CreateDisplayObjects(Device::Display);
    ASSERT_EQ(parts.size(), 2U);
    EXPECT_EQ(parts[0]->GetRuler(), systems[0]);
    EXPECT_EQ(parts[0]->GetRect().right, kRight + kGap);
    EXPECT_EQ(parts[1]->GetRuler(), systems[1]);
  }
  ASSERT_TRUE(Render(Device::Display)->WritePng(Pictures() / "region_page_split.png").has_value());
  // On paper with nine printable staves the multi-bar rest is left out; alone, it prints.
  BuildPage(Device::Printer);
  ASSERT_TRUE(
      Render(Device::Printer)->WritePng(Pictures() / "region_page_split_printer.png").has_value());
  for (int index = 0; index + 1 < kStaves; ++index) staves[index]->SetPrintable(false);
  BuildPage(Device::Printer);
  ASSERT_TRUE(
      Render(Device::Printer)->WritePng(Pictures() / "region_page_rest_part.png").has_value());
}

}  // namespace
}  // namespace qv::test
