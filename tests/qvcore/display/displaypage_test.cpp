// A hand-made one-system page drawn through the display list into PNG files in the build
// folder, as the screen and as the printer see it: two braced staves with titles and bar
// numbers, clefs (an in-line one at half size), A major changing to D major with its
// cancelling natural, 4/4 in numerals and common time, a tempo mark, rests and dynamics, play
// markers and the four kinds of event marker. No page window: pages draw headless.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "paths/testpaths.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/fontsystem.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "qvcore/display/displayclef.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/display/font.h"
#include "qvcore/events/channelpressure.h"
#include "qvcore/events/event.h"
#include "qvcore/events/pitchwheel.h"
#include "qvcore/events/sysex.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/playmarker.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "support/handmadepage.h"
#include "support/picturefolder.h"
#include "support/pictureink.h"
#include "support/recordingrenderer.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;
using Kind = DisplayObjectType;
using Point = geom::Point<int>;
using Rect = geom::Rect<int>;

constexpr int kPageGap = 40;
constexpr int kPageTop = 300;
constexpr int kPageBand = 12 * kPageGap;               // space above 4, the stave, space below 4
constexpr int kUpperMiddle = kPageTop + 6 * kPageGap;  // 540
constexpr int kLowerMiddle = kUpperMiddle + kPageBand;
constexpr int kPageLeft = 480;  // room for the titles and the brace
constexpr int kShift = kPageLeft - 200;
constexpr int kPageRight = 2600 + kShift;
constexpr int kBarTwo = 1480 + kShift;

class DisplayPageTest : public PageTest {
 protected:
  DisplayPageTest() : textFont(TitleFont()), list(&context, &notifier) {
    flags.doNotSaveConfig = true;
    context.controlFlags = &flags;
    context.displaySettings = &display;
    context.font = &textFont;
    context.lineGap = kPageGap;
    context.headWidth = 50;
    display.cancelKeySignatures = 1;
    display.midiEvents = 128;
    display.staveLineThickness = 1;
    display.barLineThickness = 2;
    upper->SetSpaceAbove(4);
    lower->SetScreenOffset(kPageBand);
    lower->SetBraceToLast(true);
    upper->SetName("Right hand");
    lower->SetName("Left hand");
    ruler = MakeRuler(kPageTop, kPageTop + 2 * kPageBand, 0, 1920, Marks());
    layout.AddRuler(ruler);
    BuildMusic();
    notifier.ClearRecords();
  }

  // Stored in pixels at 96 to the inch: 3 points, 53 page units, in scale with the small staves.
  static Font TitleFont() {
    LogFont description;
    description.height = -4;
    description.SetFaceName("Serif");
    return Font(description);
  }

  // The in-line clef of bar two stands before its bar line.
  static std::vector<RuleMark> Marks() {
    using T = RuleMarkType;
    std::vector<RuleMark> marks{
        {200, 0, T::Bar},          {230, 0, T::Clef},         {420, 0, T::KeySig},
        {620, 0, T::TimeSig},      {760, 0, T::Division},     {940, 240, T::Division},
        {1120, 480, T::Division},  {1300, 720, T::Division},  {1420, 960, T::Clef},
        {1480, 960, T::Bar},       {1640, 960, T::KeySig},    {1820, 960, T::TimeSig},
        {1940, 960, T::Division},  {2100, 1200, T::Division}, {2260, 1440, T::Division},
        {2420, 1680, T::Division}, {2600, 1920, T::Bar}};
    for (auto& mark : marks) mark.x += kShift;
    return marks;
  }

  template <typename T>
  std::shared_ptr<T> Add(std::shared_ptr<T> object) {
    song->AddToList(object);
    music.push_back(object);
    return object;
  }

  void BuildMusic() {
    const auto& keySigs = song->GetKeySigList();
    for (const auto& stave : {upper, lower}) {
      music.push_back(bl::KeySigUtils::ClefForTick(keySigs, 0, stave.get()).value());
      Add(MakeKeySig(&context, song, &notifier, &undoManager, stave, 0, {11, 0}, 0));    // A major
      Add(MakeKeySig(&context, song, &notifier, &undoManager, stave, 960, {10, 0}, 0));  // D
    }
    Add(std::make_shared<Clef>(&context, song, &notifier, &undoManager, lower, 960, kTrebleKind,
                               50));
    Add(std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 0, 4, 4, false));
    Add(std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 960, 4, 4, true));
    Add(std::make_shared<Tempo>(&context, song, &notifier, &undoManager, 0, 120));
    const std::weak_ptr<Track> noTrack;
    // Crotchet rests where the rest filler puts them, a whole-bar rest from the fourth line, a
    // forte between the staves and a mezzo-piano below the lower one.
    for (const Tick tick : {0, 240, 480, 720}) {
      Add(std::make_shared<Ornament>(&context, song, &notifier, &undoManager, noTrack, lower, tick,
                                     31, 116, 0, Links{}, 14));
    }
    Add(std::make_shared<Ornament>(&context, song, &notifier, &undoManager, noTrack, upper, 960, 37,
                                   115, 0, Links{}, 14));
    Add(std::make_shared<Ornament>(&context, song, &notifier, &undoManager, noTrack, upper, 0, 24,
                                   167, 0, Links{}, 14));
    Add(std::make_shared<Ornament>(&context, song, &notifier, &undoManager, noTrack, lower, 960, 24,
                                   164, 0, Links{}, 14));
    const std::weak_ptr<Track> track;
    Add(std::make_shared<Event>(&context, song, &notifier, &undoManager, track, upper, 240, 0, 0xB0,
                                EventData{7, 100}));
    Add(std::make_shared<ChannelPressure>(&context, song, &notifier, &undoManager, track, upper,
                                          720, 0, 0xD0, EventData{64}));
    Add(std::make_shared<PitchWheel>(&context, song, &notifier, &undoManager, track, upper, 1200, 0,
                                     0xE0, EventData{0, 64}));
    Add(std::make_shared<SysEx>(&context, song, &notifier, &undoManager, track, upper, 1440, 0,
                                0xF0, EventData{0x7E, 0x7F}));
    playFrom = std::make_shared<PlayMarker>(&context, song, &notifier, &undoManager, 0,
                                            playmarkerkind::kPlayFrom, 16);
    playTo = std::make_shared<PlayMarker>(&context, song, &notifier, &undoManager, 1680,
                                          playmarkerkind::kPlayTo, 16);
  }

  // What the layout makes of the staves: lines, titles, bar lines, bar numbers and the brace.
  DisplayObjects StaveObjects() const {
    DisplayObjects objects;
    auto add = [&](const std::shared_ptr<Stave>& stave, Kind kind, Point at, Rect rect, Tick tick) {
      objects.push_back(MakeDisplayObject(at, rect, stave, kind, ruler, tick));
    };
    for (const auto& [stave, middle] : {std::pair{upper, kUpperMiddle}, {lower, kLowerMiddle}}) {
      const int top = middle - 2 * kPageGap;
      const int bottom = middle + 2 * kPageGap;
      add(stave, Kind::Stave, {kPageLeft, middle}, {kPageLeft, top, kPageRight, bottom}, kNoTick);
      add(stave, Kind::StaveTitle, {40, top}, {40, middle - 30, 380, middle + 30}, kNoTick);
      for (const auto& [x, tick] : {std::pair{kPageLeft, 0}, {kBarTwo, 960}, {kPageRight, 1920}}) {
        const int lowest = stave == upper ? kLowerMiddle + 2 * kPageGap : bottom;
        add(stave, Kind::StaveBar, {x, middle}, {x - 5, top, x + 5, lowest}, tick);
      }
    }
    for (const auto& [x, tick] : {std::pair{kPageLeft + 20, 0}, {kBarTwo + 20, 960}}) {
      add(upper, Kind::BarNumber, {x, kUpperMiddle - 3 * kPageGap}, {x - 30, 380, x + 30, 420},
          tick);
    }
    const int braceBottom = kLowerMiddle + 2 * kPageGap;
    add(lower, Kind::StaveBrace, {kPageLeft - 70, braceBottom},
        {kPageLeft - 70, kUpperMiddle - 4 * kPageGap, kPageLeft - 10, braceBottom + 2 * kPageGap},
        kNoTick);
    return objects;
  }

  void BuildPage(Device device) {
    list.Flush();
    list.AddObjects(StaveObjects());
    for (const auto& object : music) list.AddObjects(object->CreateDisplayObjects(device));
    for (const auto& marker : {playFrom, playTo})
      list.AddObjects(marker->CreateDisplayObjects(device));
    list.SetNeedsRebuild(false);
  }

  // The whole list drawn with an inch of the page (1270 units) on `perInch` pixels of a surface
  // of the device kind.
  std::unique_ptr<gdi::Surface> Render(Device device, int perInch, geom::Size<int> pixels) {
    auto surface = gdi::Surface::MakeImage(pixels, 96, device).value();
    gdi::DeviceContext dc(*surface);
    dc.SetMapMode(gdi::MM_ISOTROPIC);
    dc.SetWindowExt({1270, 1270});
    dc.SetViewportExt({perInch, perInch});
    list.ShowObjects(dc);
    return surface;
  }

  ControlFlags flags{&context, &config, &bl::KeySigUtils::KeySigIndexFromName};
  records::DisplaySettings display;
  Font textFont;
  DisplayList list;
  std::shared_ptr<Ruler> ruler;
  std::vector<std::shared_ptr<MusicObjectImpl>> music;
  std::shared_ptr<PlayMarker> playFrom;
  std::shared_ptr<PlayMarker> playTo;
};

constexpr int kPagePerInch = 600;
constexpr geom::Size<int> kPagePixels{1440, 640};

// Device pixels of a page point drawn with `perInch` pixels an inch.
Point Pixel(Point page, int perInch = kPagePerInch) {
  const double scale = perInch / 1270.0;
  return {static_cast<int>(page.x * scale), static_cast<int>(page.y * scale)};
}

Rect Around(Point centre, int half) {
  return {centre.x - half, centre.y - half, centre.x + half, centre.y + half};
}

class DisplayPageFonts : public DisplayPageTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        gdi::FontSystem::Instance().AddPrivateFontDir(qv::test::ShippedFonts()).has_value());
  }
};

TEST_F(DisplayPageFonts, ScreenPageShowsMarkersThatThePrinterLeavesOut) {
  BuildPage(Device::Display);
  auto screen = Render(Device::Display, kPagePerInch, kPagePixels);
  ASSERT_TRUE(screen->WritePng(Pictures() / "display_page.png").has_value());

  BuildPage(Device::Printer);
  auto printer = Render(Device::Printer, kPagePerInch, kPagePixels);
  ASSERT_TRUE(printer->WritePng(Pictures() / "display_page_printer.png").has_value());

  // The play-from marker left of the first bar line, the controller marker above tick 240.
  const Rect playMarker = Around(Pixel({kPageLeft, kPageTop}), 15);
  const Rect controller = Around(Pixel({940 + kShift, kPageTop + kPageGap}), 10);
  EXPECT_GT(InkIn(*screen, playMarker).count, 10);
  EXPECT_GT(InkIn(*screen, controller).count, 10);
  EXPECT_EQ(InkIn(*printer, playMarker).count, 0);
  EXPECT_EQ(InkIn(*printer, controller).count, 0);
  // Everything else is printed: the staves, signatures and rests.
  EXPECT_GT(InkIn(*printer, {0, 0, kPagePixels.width, kPagePixels.height}).count, 8000);
  EXPECT_TRUE(notifier.topics.empty());
  EXPECT_TRUE(notifier.Actions().empty());
  EXPECT_FALSE(undoManager.IsModified());
}

TEST_F(DisplayPageFonts, EventMarkersKeepTheirPixelSizeAtEveryZoom) {
  BuildPage(Device::Display);
  std::vector<Rect> boxes;
  // Half and twice the page's zoom.
  for (const int perInch : {kPagePerInch / 2, kPagePerInch * 2}) {
    auto surface =
        Render(Device::Display, perInch, {2 * kPagePixels.width, 2 * kPagePixels.height});
    const Point wheel = Pixel({2100 + kShift, kPageTop + kPageGap}, perInch);
    const Ink ink = InkIn(*surface, {wheel.x - 15, wheel.y - 22, wheel.x + 15, wheel.y + 12});
    ASSERT_GT(ink.count, 10);
    boxes.push_back({ink.box.left - wheel.x, ink.box.top - wheel.y, ink.box.right - wheel.x,
                     ink.box.bottom - wheel.y});
    ASSERT_TRUE(surface
                    ->WritePng(Pictures() / (perInch < kPagePerInch ? "display_markers_50.png"
                                                                    : "display_markers_200.png"))
                    .has_value());
  }
  EXPECT_NEAR(boxes[0].right - boxes[0].left, boxes[1].right - boxes[1].left, 1);
  EXPECT_NEAR(boxes[0].bottom - boxes[0].top, boxes[1].bottom - boxes[1].top, 1);
}

TEST_F(DisplayPageFonts, TheDeviceContextPathDrawsMarkersAndScaledClefsOnTheSurfaceItIsGiven) {
  flags.useNewGraphics = false;
  BuildPage(Device::Display);
  auto surface = Render(Device::Display, kPagePerInch, kPagePixels);
  ASSERT_TRUE(surface->WritePng(Pictures() / "display_page_dc.png").has_value());
  EXPECT_GT(InkIn(*surface, Around(Pixel({940 + kShift, kPageTop + kPageGap}), 10)).count, 10);
  // The half-size clef before the second bar line of the lower stave, in fonts of its own.
  EXPECT_GT(InkIn(*surface, Around(Pixel({1440 + kShift, kLowerMiddle}), 20)).count, 50);
  EXPECT_EQ(context.lineGap, kPageGap);
  EXPECT_TRUE(notifier.topics.empty());
  EXPECT_TRUE(notifier.Actions().empty());
}

// A PDF or SVG file drawn back to pixels at 96 to the inch by poppler's pdftoppm or librsvg's
// rsvg-convert, onto a white image of the page's size.
std::unique_ptr<gdi::Surface> Rasterised(const std::filesystem::path& file) {
  const std::string png = file.string() + ".png";
  const std::string command =
      file.extension() == ".pdf"
          ? "pdftoppm -r 96 -png -singlefile '" + file.string() + "' '" + file.string() + "'"
          : "rsvg-convert -o '" + png + "' '" + file.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  auto page = gdi::Surface::MakeImage(kPagePixels, 96, Device::Printer).value();
  cairo_surface_t* read = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS) << png;
  if (cairo_surface_status(read) == CAIRO_STATUS_SUCCESS) {
    cairo_set_source_surface(page->Cairo(), read, 0, 0);
    cairo_paint(page->Cairo());
  }
  cairo_surface_destroy(read);
  return page;
}

// Which 8-pixel cells of a picture hold ink (a pixel clearly darker than white).
std::vector<bool> InkedCells(const gdi::Surface& surface) {
  constexpr int kCell = 8;
  const PixelReader pixels(surface);
  const int columns = pixels.Width() / kCell;
  std::vector<bool> cells(static_cast<std::size_t>(columns * (pixels.Height() / kCell)));
  for (int y = 0; y < pixels.Height() / kCell * kCell; ++y) {
    for (int x = 0; x < columns * kCell; ++x) {
      const std::uint32_t rgb = pixels(x, y);
      if (((rgb >> 16) & 0xFF) < 0xC0 || ((rgb >> 8) & 0xFF) < 0xC0 || (rgb & 0xFF) < 0xC0) {
        cells[static_cast<std::size_t>(y / kCell * columns + x / kCell)] = true;
      }
    }
  }
  return cells;
}

// The files hold the page the printer draws: every stave line across the system, and ink in
// the same places as the page drawn straight to pixels, no more and no less.
TEST_F(DisplayPageFonts, ThePrintedPageGoesToPdfAndSvgFilesToo) {
  BuildPage(Device::Printer);
  const auto printed = Render(Device::Printer, kPagePerInch, kPagePixels);
  const auto expected = InkedCells(*printed);
  const auto inkedCount = std::ranges::count(expected, true);
  for (const char* name : {"display_page.pdf", "display_page.svg"}) {
    SCOPED_TRACE(name);
    const auto file = Pictures() / name;
    auto made = std::string_view(name).ends_with(".pdf")
                    ? gdi::Surface::MakePdf(file, kPagePixels, 96)
                    : gdi::Surface::MakeSvg(file, kPagePixels, 96);
    ASSERT_TRUE(made.has_value());
    {
      gdi::DeviceContext dc(**made);
      dc.SetMapMode(gdi::MM_ISOTROPIC);
      dc.SetWindowExt({1270, 1270});
      dc.SetViewportExt({kPagePerInch, kPagePerInch});
      list.ShowObjects(dc);
    }
    (*made)->Finish();
    const auto page = Rasterised(file);
    for (const int middle : {kUpperMiddle, kLowerMiddle}) {
      for (int line = -2; line <= 2; ++line) {
        const Point left = Pixel({kPageLeft, middle + line * kPageGap});
        const Point right = Pixel({kPageRight, middle + line * kPageGap});
        EXPECT_GT(InkIn(*page, {left.x, left.y - 1, right.x, left.y + 2}).count,
                  (right.x - left.x) * 9 / 10)
            << "stave line at " << left.y;
      }
    }
    const auto cells = InkedCells(*page);
    ASSERT_EQ(cells.size(), expected.size());
    std::ptrdiff_t differing = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) differing += cells[i] != expected[i] ? 1 : 0;
    EXPECT_GT(inkedCount, 1000);
    EXPECT_LT(differing, inkedCount / 50) << "of " << inkedCount << " inked cells";
  }
}

TEST_F(DisplayPageTest, InlineClefDrawsAtHalfTheGapWithoutTouchingTheContext) {
  const auto& keySigs = song->GetKeySigList();
  const auto inLine = bl::KeySigUtils::ClefForTick(keySigs, 960, lower.get()).value();
  const auto made = inLine->CreateDisplayObjects(Device::Display);
  ASSERT_EQ(made.size(), 1U);
  const auto clef = std::dynamic_pointer_cast<DisplayClef>(made.front());
  const auto repeated = std::dynamic_pointer_cast<DisplayClef>(
      MakeDisplayObject({100, 500}, {}, inLine, Kind::RulerClef, ruler, 960));
  EXPECT_EQ(clef->DrawingLineGap(), kPageGap / 2);
  EXPECT_EQ(repeated->DrawingLineGap(), kPageGap);

  RecordingRenderer renderer;
  clef->DrawObject(renderer);
  repeated->DrawObject(renderer);
  const auto symbols = renderer.Of(RecordingRenderer::Call::Symbol);
  ASSERT_EQ(symbols.size(), 2U);
  EXPECT_EQ(symbols[0].points.front(),
            (Point{clef->GetPosition().x, clef->GetPosition().y + kPageGap}));
  EXPECT_FLOAT_EQ(symbols[0].font->size, kPageGap / 2 * 5.29F);
  EXPECT_EQ(symbols[1].points.front(), (Point{100, 500 + 2 * kPageGap}));
  EXPECT_EQ(context.lineGap, kPageGap);
  EXPECT_TRUE(notifier.topics.empty());
}

}  // namespace
}  // namespace qv::test
