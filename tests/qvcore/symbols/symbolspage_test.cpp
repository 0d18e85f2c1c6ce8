// One system of a score drawn through the real device context (into symbols_page.png where
// QV_TEST_PICTURES says): stave lines from the stave painter, then a treble clef, A major, 4/4 in
// numerals, a tempo mark, a forte, a crotchet rest where the rest filler puts it (on the
// bottom line), and in the second bar a change to D major with its cancelling natural and
// common time.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "drawing/windowscanvas.h"
#include "paths/testpaths.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/fontsystem.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "qvcore/display/displayobject.h"
#include "qvcore/display/stavepainter.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "support/picturefolder.h"
#include "support/pictureink.h"
#include "symbolfixture.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;

constexpr int kPageGap = 40;
constexpr int kTop = 200;
constexpr int kLeft = 100;
constexpr int kRight = 2050;
constexpr int kWidth = 1100;
constexpr int kHeight = 520;

class SymbolsPageTest : public SymbolFixture {
 protected:
  SymbolsPageTest() {
    context.lineGap = kPageGap;
    displaySettings.cancelKeySignatures = 1;
    displaySettings.midiEvents = 128;
  }

  // Marks of one system: the opening clef, key and time, then a key and time change at 960.
  void BuildSystem() {
    auto ruler = Ruler::Make(&context, &notifier, kTop, kTop + 400, stave, stave);
    const std::vector<RuleMark> marks{
        {200, 0, RuleMarkType::Clef},        {420, 0, RuleMarkType::KeySig},
        {620, 0, RuleMarkType::TimeSig},     {740, 0, RuleMarkType::Division},
        {960, 480, RuleMarkType::Division},  {1120, 960, RuleMarkType::Bar},
        {1180, 960, RuleMarkType::KeySig},   {1380, 960, RuleMarkType::TimeSig},
        {1500, 960, RuleMarkType::Division}, {1750, 1440, RuleMarkType::Division},
        {kRight, 1920, RuleMarkType::Bar}};
    for (const auto& mark : marks) ruler->AddRuleMark(mark);
    ruler->SetEndTick(1920);
    layout.AddRuler(ruler);
  }

  using Point = geom::Point<int>;
  using Rect = geom::Rect<int>;

  // A mark of the system: how it draws, and the page position of its display object.
  struct Mark {
    const char* name;
    std::function<void(graphics::win::WindowsCanvas&)> draw;
    Point at;
  };

  // The page's mapping: 1270 units to 600 pixels.
  static Point Pixel(Point at) { return {at.x * 600 / 1270, at.y * 600 / 1270}; }

  // The pixels that differ between two pictures, outside the boxes given.
  static Ink DifferenceOutside(const gdi::Surface& before, const gdi::Surface& after,
                               const std::vector<Rect>& outside = {}) {
    return Difference(before, after, [&outside](int x, int y) {
      return std::ranges::none_of(outside, [x, y](const Rect& box) {
        return Near(box, {x, y}, 2);
      });
    });
  }

  // The stave lines and the marks, drawn through the device context into a fresh picture.
  std::unique_ptr<gdi::Surface> Picture(const std::vector<Mark>& marks) {
    auto made = gdi::Surface::MakeImage({kWidth, kHeight}, 96);
    EXPECT_TRUE(made.has_value());
    if (!made) return nullptr;
    auto surface = std::move(*made);
    gdi::DeviceContext dc(*surface);
    dc.SetMapMode(gdi::MM_ISOTROPIC);
    dc.SetWindowExt({1270, 1270});
    dc.SetViewportExt({600, 600});
    dc.SetTextAlign(gdi::TA_BASELINE);
    graphics::win::WindowsCanvas canvas(dc);
    StavePainter::Environment environment;
    environment.lineGap = kPageGap;
    StavePainter painter(*stave, environment);
    const int middle = kTop + 4 * kPageGap;
    const DisplayObject staveLines({kLeft, middle},
                                   {kLeft, middle - 2 * kPageGap, kRight, middle + 2 * kPageGap},
                                   nullptr, DisplayObjectType::Stave, nullptr, -1);
    painter.DrawStave(canvas, staveLines);
    for (const auto& mark : marks) mark.draw(canvas);
    return surface;
  }

  template <typename T>
  std::shared_ptr<T> Add(std::shared_ptr<T> object) {
    song->AddToList(object);
    return object;
  }
};

TEST_F(SymbolsPageTest, DrawsAReadableBarThroughTheDeviceContext) {
  ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(qv::test::ShippedFonts()).has_value());
  BuildSystem();
  const auto& keySigs = song->GetKeySigList();
  auto clef = bl::KeySigUtils::ClefForTick(keySigs, 0, stave.get()).value();
  auto opening = bl::KeySigUtils::KeySigForTick(keySigs, 0, stave.get());
  opening->SetKeySig({11, 0});  // A major
  auto change = Add(MakeKeySig(&context, song, &notifier, &undo, stave, 960, {10, 0}, 0));
  auto numerals = Add(std::make_shared<TimeSig>(&context, song, &notifier, &undo, 0, 4, 4, false));
  auto common = Add(std::make_shared<TimeSig>(&context, song, &notifier, &undo, 960, 4, 4, true));
  auto tempo = Add(std::make_shared<Tempo>(&context, song, &notifier, &undo, 0, 120));
  auto rest =
      Add(std::make_shared<Ornament>(&context, song, &notifier, &undo, std::weak_ptr<Track>{},
                                     stave, 480, 31, 116, 0, Links{}, 14));
  auto forte = Add(std::make_shared<Ornament>(
      &context, song, &notifier, &undo, std::weak_ptr<Track>{}, stave, 0, 27, 167, 0, Links{}, 14));

  auto only = [](const std::vector<std::shared_ptr<IDisplayable>>& objects) {
    EXPECT_EQ(objects.size(), 1U);
    return objects.empty() ? Point{} : objects.front()->GetPosition();
  };
  std::vector<Mark> marks;
  const auto clefAt = only(clef->CreateDisplayObjects(Device::Display));
  marks.push_back({"clef", [&](auto& canvas) { clef->DrawScaled(canvas, clefAt); }, clefAt});
  for (const auto& keySig : {opening, change}) {
    const auto objects = keySig->CreateDisplayObjects(Device::Display);
    ASSERT_EQ(objects.size(), 1U);
    const auto object = objects.front();
    marks.push_back({"key signature",
                     [keySig, object](auto& canvas) {
                       canvas.GetCurrentObject() = object;
                       keySig->DrawSymbols(canvas, object->GetPosition(), -1);
                       canvas.GetCurrentObject().reset();
                     },
                     object->GetPosition()});
  }
  for (const auto& timeSig : {numerals, common}) {
    const auto at = only(timeSig->CreateDisplayObjects(Device::Display));
    marks.push_back(
        {"time signature", [timeSig, at](auto& canvas) { timeSig->DrawSymbols(canvas, at); }, at});
  }
  const auto tempoAt = only(tempo->CreateDisplayObjects(Device::Display));
  marks.push_back({"tempo", [&](auto& canvas) { tempo->DrawSymbols(canvas, tempoAt); }, tempoAt});
  for (const auto& [name, ornament] : {std::pair{"rest", rest}, std::pair{"forte", forte}}) {
    const auto at = only(ornament->CreateDisplayObjects(Device::Display));
    marks.push_back(
        {name, [ornament, at](auto& canvas) { ornament->DrawSymbols(canvas, at); }, at});
  }

  const auto staveAlone = Picture({});
  const auto whole = Picture(marks);
  ASSERT_TRUE(whole->WritePng(Pictures() / "symbols_page.png").has_value());
  // Each mark alone inks its own place beside the stave lines; together they ink nothing else.
  std::vector<Rect> inked;
  for (const Mark& mark : marks) {
    SCOPED_TRACE(mark.name);
    const Ink ink = DifferenceOutside(*staveAlone, *Picture({mark}));
    EXPECT_GT(ink.count, 40);
    const Point pixel = Pixel(mark.at);
    EXPECT_TRUE(Near(ink.box, pixel, 60))
        << "ink " << ink.box.left << "," << ink.box.top << "-" << ink.box.right << ","
        << ink.box.bottom << " for " << pixel.x << "," << pixel.y;
    inked.push_back(ink.box);
  }
  EXPECT_EQ(DifferenceOutside(*staveAlone, *whole, inked).count, 0);
}

}  // namespace
}  // namespace qv::test
