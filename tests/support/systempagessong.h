#pragma once
// The two-page song of the systems-and-pages tests: 32 bars for a piano's two braced and
// joined staves and a cello, a key change, a change to 3/4, a repeated passage, a double bar,
// a pad, a custom space and the end of the song, on Letter paper with half-inch margins, laid
// out by the real ruler constructor.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/drawingfixture.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/display/font.h"
#include "qvcore/display/pagebuild.h"
#include "qvcore/display/pagetextmeasure.h"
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
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/ifont.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/timesig.h"
#include "support/handmadepage.h"
#include "support/picturefolder.h"

namespace qv::test {

using Device = graphics::OutputDeviceType;
using Kind = DisplayObjectType;

inline constexpr int kSystemsLineGap = 40;
inline constexpr Tick kThreeFour = 16 * 960;             // bar 17
inline constexpr Tick kSongEnd = kThreeFour + 16 * 720;  // after bar 32
inline constexpr int kRightEdge = 10795 - 635 - 1;

inline Tick BarTick(int bar) {  // 1-based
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
    context.lineGap = kSystemsLineGap;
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

  // Stored as the program stores it: 12 pixels at 96 to the inch, 9 points.
  static Font TitleFont() {
    LogFont description;
    description.height = -12;
    description.SetFaceName("Serif");
    return Font(description);
  }
  // The text in the font as the page draws it, in page units.
  static geom::Size<int> MeasureInFont(const IFont* font, const std::string& text) {
    return PageTextMeasure()(font, text);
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
    context.currentPage = page;
    qv::BuildPage(context, notifier, constructor, device, start, MeasureInFont);
  }

  void Render(Device device, const std::string& name) {
    constexpr int kPerInch = 110;
    auto surface = gdi::Surface::MakeImage({935, 1210}, 96, device).value();
    gdi::DeviceContext dc(*surface);
    dc.SetMapMode(gdi::MM_ISOTROPIC);
    dc.SetWindowExt({1270, 1270});
    dc.SetViewportExt({kPerInch, kPerInch});
    list.ShowObjects(dc);
    ASSERT_TRUE(surface->WritePng(Pictures() / name).has_value());
  }

  std::vector<std::shared_ptr<IDisplayable>> Of(Kind kind) const {
    std::vector<std::shared_ptr<IDisplayable>> found;
    for (const auto& display : list.GetObjects()) {
      if (display->GetDisplayType() == kind) found.push_back(display);
    }
    return found;
  }

  void SetUp() override { gdi::testing::RegisterProgramFonts(); }

  ControlFlags flags{&context, &config, &bl::KeySigUtils::KeySigIndexFromName};
  records::DisplaySettings display;
  Font textFont;
  PageSize pageSize;
  RulerConstructor constructor;
  PageDetails pages;
  DisplayList list;
  std::shared_ptr<Stave> cello;
};

}  // namespace qv::test
