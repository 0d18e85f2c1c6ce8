// One system of a score drawn through the real device context into symbols_page.png in the
// build folder: stave lines from the stave painter, then a treble clef, A major, 4/4 in
// numerals, a tempo mark, a forte, a crotchet rest where the rest filler puts it (on the
// bottom line), and in the second bar a change to D major with its cancelling natural and
// common time.

#include <gtest/gtest.h>

#include <memory>

#include "drawing/windowscanvas.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/fontsystem.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "qvcore/display/displayobject.h"
#include "qvcore/model/stavepainter.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "symbolfixture.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;

constexpr int kPageGap = 40;
constexpr int kTop = 200;
constexpr int kLeft = 100;
constexpr int kRight = 2050;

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

  template <typename T>
  std::shared_ptr<T> Add(std::shared_ptr<T> object) {
    song->AddToList(object);
    return object;
  }
};

TEST_F(SymbolsPageTest, DrawsAReadableBarThroughTheDeviceContext) {
  ASSERT_TRUE(gdi::FontSystem::Instance()
                  .AddPrivateFontDir(std::filesystem::path(QV_SOURCE_DIR) / "support/fonts")
                  .has_value());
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

  auto made = gdi::Surface::MakeImage({1100, 520}, 96);
  ASSERT_TRUE(made.has_value());
  gdi::Surface& surface = **made;
  gdi::DeviceContext dc(surface);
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

  auto only = [](const std::vector<std::shared_ptr<IDisplayable>>& objects) {
    EXPECT_EQ(objects.size(), 1U);
    return objects.empty() ? geom::Point<int>{} : objects.front()->GetPosition();
  };
  clef->DrawScaled(canvas, only(clef->CreateDisplayObjects(Device::Display)));
  for (const auto& keySig : {opening, change}) {
    const auto objects = keySig->CreateDisplayObjects(Device::Display);
    ASSERT_EQ(objects.size(), 1U);
    canvas.GetCurrentObject() = objects.front();
    keySig->Draw(canvas, objects.front()->GetPosition(), -1);
    canvas.GetCurrentObject().reset();
  }
  for (const auto& timeSig : {numerals, common}) {
    timeSig->Draw(canvas, only(timeSig->CreateDisplayObjects(Device::Display)));
  }
  tempo->Draw(canvas, only(tempo->CreateDisplayObjects(Device::Display)));
  rest->Draw(canvas, only(rest->CreateDisplayObjects(Device::Display)));
  forte->Draw(canvas, only(forte->CreateDisplayObjects(Device::Display)));

  ASSERT_TRUE(surface.WritePng("symbols_page.png").has_value());
  int inked = 0;
  cairo_surface_t* image = cairo_get_target(surface.Cairo());
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < 520; ++y) {
    for (int x = 0; x < 1100; ++x) {
      inked += (*reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xffffffu) !=
               0xffffffu;
    }
  }
  EXPECT_GT(inked, 5000);
}

}  // namespace
}  // namespace qv::test
