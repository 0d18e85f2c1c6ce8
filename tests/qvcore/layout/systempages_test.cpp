// A 32-bar song laid out into systems and pages and drawn to PNG files in the build folder:
// a piano's two braced and joined staves and a cello, a key change, a change to 3/4, a
// repeated passage, a double bar, a pad, a custom space and the end of the song. Page 1 and
// page 2 on screen, and page 1 as the printer sees it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/fontsystem.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "qvcore/context/displaysettings.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/display/font.h"
#include "qvcore/display/ifont.h"
#include "qvcore/events/customspace.h"
#include "qvcore/events/doublebar.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/events/pad.h"
#include "qvcore/events/repeatend.h"
#include "qvcore/events/repeatstart.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/layout/rulerconstructor.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/songsettings.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/timesig.h"
#include "support/handmadepage.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;
using Kind = DisplayObjectType;

constexpr int kGap = 40;
constexpr Tick kThreeFour = 16 * 960;             // bar 17
constexpr Tick kSongEnd = kThreeFour + 16 * 720;  // after bar 32
constexpr int kRightEdge = 10795 - 635 - 1;

Tick BarTick(int bar) {  // 1-based
  return bar <= 16 ? (bar - 1) * 960 : kThreeFour + (bar - 17) * 720;
}

class SystemPages : public PageTest {
 protected:
  SystemPages()
      : textFont(TitleFont()),
        pages(&context, &notifier, &constructor, [] { return TextMeasureFn{MeasureInFont}; }),
        list(&context, &notifier) {
    flags.doNotSaveConfig = true;
    flags.justifyLastSystem = false;
    context.controlFlags = &flags;
    context.displaySettings = &display;
    context.font = &textFont;
    context.pageSize = &pageSize;
    context.pageDetails = &pages;
    context.displayList = &list;
    context.lineGap = kGap;
    context.headWidth = 200;
    context.titlePosition = 2;  // left
    context.repeatStaveTitles = true;
    context.shortStaveTitleLength = 3;
    display.staveLineThickness = 1;
    display.barLineThickness = 2;
    display.spaceBeforeBarLine = 25;
    display.spaceAfterBarLine = 50;
    display.layoutMarks = 1;
    pageSize.SetPaperSize({10795, 13970});
    pageSize.SetMargins({635, 635, 635, 635});
    SongSettings& settings = song->GetSettings();
    settings.barNumberType = 3;  // every N
    settings.barNumberInterval = 4;
    settings.numberFromBar = 1;
    settings.startBarNumber = 1;
    upper->SetName("Piano");
    lower->SetName("Piano left hand");
    lower->SetBraceToLast(true);
    lower->SetJoinToLast(true);
    cello = AddStave("Cello", 2, 0, kBassKind);
    BuildSong();
    notifier.ClearRecords();
  }

  static Font TitleFont() {
    LogFont description;
    description.height = -60;
    description.SetFaceName("Serif");
    return Font(description);
  }
  // About the width of the title font's characters.
  static geom::Size<int> Measure(const std::string& text) {
    return {static_cast<int>(text.size()) * 33, 60};
  }
  static geom::Size<int> MeasureInFont(const IFont*, const std::string& text) {
    return Measure(text);
  }

  template <typename Object, typename... Args>
  std::shared_ptr<Object> Add(Args&&... args) {
    auto object = std::make_shared<Object>(&context, song, &notifier, &undoManager,
                                           std::forward<Args>(args)...);
    song->AddToList(object);
    return object;
  }

  void BuildSong() {
    Add<TimeSig>(0, 4, 4, false);
    Add<TimeSig>(kThreeFour, 3, 4, false);
    for (const auto& stave : {upper, lower, cello}) {
      Add<KeySig>(stave, 0, KeySigDetails{9, 0}, 0);            // G major
      Add<KeySig>(stave, BarTick(9), KeySigDetails{10, 0}, 0);  // D major
    }
    Add<RepeatStart>(BarTick(5));
    Add<RepeatEnd>(BarTick(9));
    Add<DoubleBar>(BarTick(13));
    Add<Pad>(BarTick(20) + 240, 4);
    Add<CustomSpace>(std::weak_ptr<Stave>{}, BarTick(24), 200, true, 0);
    endOfSong = Add<EndOfSong>(kSongEnd);
    endOfSong->SetJustify(false);
  }

  std::shared_ptr<EndOfSong> endOfSong;

  // What the paint does: the systems of the page, their staves, then the song's objects.
  void BuildPage(Device device, int page, Tick start) {
    list.Flush();
    layout.Clear();
    context.currentPage = page;
    constructor.ConstructRulers(&context, &notifier, device, page, start, MeasureInFont);
    list.AddObjects(layout.ComputeStaves(device, Measure));
    song->CreateDisplayObjects(device);
    list.SetNeedsRebuild(false);
  }

  void Render(Device device, const std::string& name) {
    constexpr int kPerInch = 110;
    auto surface = gdi::Surface::MakeImage({935, 1210}, 96, device).value();
    gdi::DeviceContext dc(*surface);
    dc.SetMapMode(gdi::MM_ISOTROPIC);
    dc.SetWindowExt({1270, 1270});
    dc.SetViewportExt({kPerInch, kPerInch});
    list.ShowObjects(dc);
    ASSERT_TRUE(surface->WritePng(name).has_value());
  }

  std::vector<std::shared_ptr<IDisplayable>> Of(Kind kind) const {
    std::vector<std::shared_ptr<IDisplayable>> found;
    for (const auto& display : list.GetObjects()) {
      if (display->GetDisplayType() == kind) found.push_back(display);
    }
    return found;
  }

  void SetUp() override {
    ASSERT_TRUE(gdi::FontSystem::Instance()
                    .AddPrivateFontDir(std::filesystem::path(QV_SOURCE_DIR) / "support/fonts")
                    .has_value());
  }

  ControlFlags flags{&context, &config, &bl::KeySigUtils::KeySigIndexFromName};
  DisplaySettings display;
  Font textFont;
  PageSize pageSize;
  RulerConstructor constructor;
  PageDetails pages;
  DisplayList list;
  std::shared_ptr<Stave> cello;
};

TEST_F(SystemPages, TwoPagesOfSystems) {
  EXPECT_EQ(pages.GotoPage(Device::Display, 2), 3);
  const PageRange first = pages.GetPage(1);
  const PageRange second = pages.GetPage(2);
  EXPECT_EQ(first.startTick, 0);
  EXPECT_EQ(second.startTick, first.endTick);
  EXPECT_EQ(second.endTick, kSongEnd);
  EXPECT_EQ(pages.PageForTick(Device::Display, kSongEnd - 1), 2);

  BuildPage(Device::Display, 1, 0);
  Render(Device::Display, "systems_page1.png");
  const auto& rulers = layout.GetRulers();
  ASSERT_GE(rulers.size(), 2U);
  // Broken by height: one more system would pass the bottom margin.
  EXPECT_GT(rulers.back()->GetBottom() + (rulers.back()->GetBottom() - rulers.back()->GetTop()),
            13970 - 635);
  for (const auto& ruler : rulers) EXPECT_NEAR(ruler->GetMarks().back().x, kRightEdge, 1);
  // Full titles on the first system only.
  EXPECT_EQ(Of(Kind::StaveTitle).size(), 3U);
  EXPECT_TRUE(Of(Kind::StaveShortTitle).empty());
  // Bar numbers above the top stave at bars 1, 5, 9, ...
  std::set<Tick> numbered;
  for (const auto& number : Of(Kind::BarNumber)) numbered.insert(number->GetTick());
  EXPECT_TRUE(numbered.contains(BarTick(1)));
  EXPECT_TRUE(numbered.contains(BarTick(5)));
  EXPECT_FALSE(numbered.contains(BarTick(2)));
  // Pad arrows and the custom-space mark on screen.
  EXPECT_EQ(Of(Kind::Pad).size(), 1U);
  EXPECT_EQ(Of(Kind::PadEnd).size(), 1U);
  EXPECT_EQ(Of(Kind::Space).size(), 1U);
  // The repeat and the double bar reach across all three staves.
  EXPECT_EQ(Of(Kind::RepeatStart).size() + Of(Kind::RepeatStartExtra).size(), 3U);
  EXPECT_EQ(Of(Kind::RepeatEnd).size() + Of(Kind::RepeatEndExtra).size(), 3U);
  EXPECT_EQ(Of(Kind::DoubleBar).size() + Of(Kind::DoubleBarExtra).size(), 3U);

  BuildPage(Device::Display, 2, second.startTick);
  Render(Device::Display, "systems_page2.png");
  // Short titles on a page's first system; the last system is left unstretched.
  EXPECT_EQ(Of(Kind::StaveShortTitle).size(), 3U);
  EXPECT_LT(layout.GetRulers().back()->GetMarks().back().x, kRightEdge - 100);
  EXPECT_EQ(Of(Kind::EndOfSong).size(), 1U);
  EXPECT_EQ(Of(Kind::EndOfSongExtra).size(), 2U);

  // The printer leaves out the layout marks but keeps their space.
  BuildPage(Device::Printer, 1, 0);
  Render(Device::Printer, "systems_page1_printer.png");
  EXPECT_TRUE(Of(Kind::Pad).empty());
  EXPECT_TRUE(Of(Kind::Space).empty());
  EXPECT_EQ(pages.GetPage(1).endTick, first.endTick);
}

// A system of no height (line gap 0) can never fill a page: the page takes one system and
// ends, also in a song without an end-of-song marker, where nothing else stops the walk.
TEST_F(SystemPages, ASystemOfNoHeightEndsThePage) {
  song->DetachFromList(endOfSong, 1);
  context.lineGap = 0;
  constructor.ConstructRulers(&context, &notifier, Device::Printer, 1, 0, MeasureInFont);
  EXPECT_EQ(layout.GetRulers().size(), 1U);
}

}  // namespace
}  // namespace qv::test
