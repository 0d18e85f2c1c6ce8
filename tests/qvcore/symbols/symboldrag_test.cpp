// Drag feedback of the score symbols: a dotted outline in the highlight colour toggled on the
// window's feedback overlay, where the symbol would stand; the same drag again erases it.

#include <gtest/gtest.h>

#include <functional>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/xoroverlay.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "symbolfixture.h"

namespace qv::test {
namespace {

// Gives each test a device context with an overlay attached, so outlines can be read back as
// shapes instead of pixels. The surface is declared before dc because members are initialised in
// that order and dc is built on it.
class SymbolDragTest : public SymbolFixture {
 protected:
  SymbolDragTest() {
    BuildPage();
    dc.AttachOverlay(&overlay);
  }

  std::unique_ptr<gdi::Surface> surface = gdi::Surface::MakeImage({400, 300}, 96).value();
  gdi::DeviceContext dc{*surface};
  gdi::XorOverlay overlay;
};

TEST_F(SymbolDragTest, OutlineStandsWhereTheDropWouldPutTheSymbol) {
  auto keySig = MakeKeySig(&context, song, &notifier, &undo, stave, 480, {8, 0}, 0);
  auto timeSig = std::make_shared<TimeSig>(&context, song, &notifier, &undo, 960, 3, 4, false);
  auto tempo = std::make_shared<Tempo>(&context, song, &notifier, &undo, 960, 120);
  auto rest = std::make_shared<Ornament>(&context, song, &notifier, &undo, 116, 14);
  // Pitch 31 is four half-gap steps below 35, so the rest's box is moved 20 below the middle line,
  // to y 160.
  const auto restBox = symboldrawing::Offset(rest->GetExtents(), {300, kMiddleLine + 20});
  struct Row {
    const char* name;
    std::function<void(const CursorPos&)> drag;
    geom::Rect<int> outline;
  };
  // The outlines follow the pointer's x of 300, not the division of tick 480 at 360. Vertically
  // they keep to the stave or system: the key signature reaches four gaps either side of the
  // middle line at 140, the time signature spans the stave's lines from 120 to 160, and the tempo
  // starts at the system's top, 100.
  const std::vector<Row> rows{
      {"key signature",
       [&](const CursorPos& at) { keySig->DragFeedback(dc, at); },
       {295, 100, 305, 180}},
      {"time signature",
       [&](const CursorPos& at) { timeSig->DragFeedback(dc, at); },
       {300, 120, 320, 160}},
      {"tempo", [&](const CursorPos& at) { tempo->DragFeedback(dc, at); }, {290, 100, 310, 120}},
      {"rest on the bottom line", [&](const CursorPos& at) { rest->DragFeedback(dc, at); },
       restBox},
  };
  const CursorPos at = DropAt(480, stave, 31);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.drag(at);
    ASSERT_EQ(overlay.Shapes().size(), 1U);
    const auto& shape = overlay.Shapes().front();
    EXPECT_EQ(shape.kind, gdi::XorShape::Kind::Rectangle);
    EXPECT_EQ(shape.points,
              (std::vector<geom::Point<int>>{{row.outline.left, row.outline.top},
                                             {row.outline.right, row.outline.bottom}}));
    EXPECT_EQ(shape.pen.colour, gdi::Rgb(0, 0, 255));
    EXPECT_EQ(shape.pen.style, gdi::PS_DOT);
    // An equal second drag must produce exactly the same shape, or the overlay would hold two
    // outlines instead of none. This also leaves it empty for the next row.
    row.drag(at);
    EXPECT_TRUE(overlay.Shapes().empty());
  }
}

TEST_F(SymbolDragTest, NoOutlineOffTheStaves) {
  auto keySig = MakeKeySig(&context, song, &notifier, &undo, stave, 480, {8, 0}, 0);
  auto tempo = std::make_shared<Tempo>(&context, song, &notifier, &undo, 960, 120);
  keySig->DragFeedback(dc, DropAt(480, nullptr));
  keySig->DragFeedback(dc, CursorPos{});
  // The system ends at tick 1920, so a live stave alone is not enough for an outline.
  tempo->DragFeedback(dc, DropAt(5000, stave));  // no system holds the tick
  EXPECT_TRUE(overlay.Shapes().empty());
}

}  // namespace
}  // namespace qv::test
