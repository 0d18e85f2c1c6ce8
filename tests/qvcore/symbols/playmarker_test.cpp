// The play markers: their square and glyph, the bar-line x, placing and dragging with the
// range test, the drag's line and flag, and undo announcing the song's new end.

#include "qvcore/symbols/playmarker.h"

#include <gtest/gtest.h>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/xoroverlay.h"
#include "qvcore/model/iplaymarkers.h"
#include "qvcore/services/idisplayable.h"
#include "symbolfixture.h"

namespace qv::test {
namespace {

using Call = RecordingRenderer::Call;
using Point = geom::Point<int>;
using Rect = geom::Rect<int>;

// Fixture with a ruler whose bar line and division differ in x at the same tick, an off-screen
// device context whose overlay records the shapes of a drag, and a list of the song ends announced
// through the notifier.
class PlayMarkerTest : public SymbolFixture {
 protected:
  static constexpr Tick kBarTick = 960;
  static constexpr int kBarX = 450;  // the division at 960 stands at 460

  PlayMarkerTest() {
    ruler = BuildPage();
    // The bar mark carries tick 960 but stands 10 units left of that tick's division, so a test
    // can tell which of the two a marker chose.
    ruler->AddRuleMark({kBarX, kBarTick, RuleMarkType::Bar});
    dc.AttachOverlay(&overlay);
    endTicks =
        notifier.Subscribe(ObjectType::EndMark, ActionType::Changed,
                           [this](ObjectType type, ActionType action, Tick tick) {
                             if (type == ObjectType::EndMark && action == ActionType::Changed) {
                               announcedEnds.push_back(tick);
                             }
                           });
  }
  // The handler captures this, and a plain boost connection doesn't disconnect when it is
  // destroyed. Without this call the notifier could still call into a fixture that is partly gone.
  ~PlayMarkerTest() override { endTicks.disconnect(); }

  IPlayMarkers& Markers() { return song->GetPlayMarkers(); }
  // The palette's prototype of the kind.
  std::shared_ptr<PlayMarker> Prototype(std::int32_t kind) {
    // The prototype isn't added to the song. Incorporate uses its kind to set the song's own
    // marker, which is why tests read the result through Markers().
    return std::make_shared<PlayMarker>(&context, song, &notifier, &undo, 0, kind,
                                        static_cast<int>(ObjectType::PlayMarker));
  }
  // The song's marker of the kind.
  std::shared_ptr<PlayMarker> SongMarker(std::int32_t kind) {
    // Tries the ids one by one, because markers are looked up by id and not by kind. The cast
    // skips objects of other types, and the result is null when no marker has the kind.
    for (std::uint64_t id = 1; id < 10000; ++id) {
      auto marker = std::dynamic_pointer_cast<PlayMarker>(Markers().FindObjectById(id));
      if (marker && marker->GetCharCode() == kind) {
        return marker;
      }
    }
    return nullptr;
  }
  // A click or drop at x over the system, at the tick.
  CursorPos At(Tick tick, int x) {
    // Tick and x are passed separately and aren't checked against each other, so callers must give
    // matching values, such as 1440 with 560.
    const Point pt{x, kRulerTop};
    return CursorPos(pt, pt, pt, CursorLocation(tick, layout.GetRulerFromTick(tick), stave, 0));
  }

  std::shared_ptr<Ruler> ruler;
  std::unique_ptr<gdi::Surface> surface = gdi::Surface::MakeImage({800, 600}, 96).value();
  gdi::DeviceContext dc{*surface};
  gdi::XorOverlay overlay;
  std::vector<Tick> announcedEnds;
  boost::signals2::connection endTicks;
};

TEST_F(PlayMarkerTest, SquareAndGlyphAtLineGapEight) {
  context.lineGap = 8;
  Markers().SetPlayFromTick(480);
  const auto marker = SongMarker(playmarkerkind::kPlayFrom);
  ASSERT_TRUE(marker);
  // The square reaches three line gaps from its centre on each side, 3 * 8 = 24.
  EXPECT_EQ(marker->GetExtents(), (Rect{-24, -24, 24, 24}));
  const auto shown = marker->CreateDisplayObjects(graphics::OutputDeviceType::Display);
  ASSERT_EQ(shown.size(), 1U);
  // Tick 480 stands at x 360, and the centre lies one line gap below the ruler's top.
  const Point at{360, kRulerTop + 8};
  EXPECT_EQ(shown.front()->GetPosition(), at);
  EXPECT_EQ(shown.front()->GetRect(), (Rect{at.x - 24, at.y - 24, at.x + 24, at.y + 24}));

  shown.front()->DrawObject(renderer);
  const auto glyphs = renderer.Of(Call::Symbol);
  ASSERT_EQ(glyphs.size(), 1U);
  EXPECT_EQ(glyphs.front().symbol, playmarkerkind::kPlayFrom);
  // The glyph starts one line gap left of the centre and one below it, and its font size follows
  // the gap too: 8 * 5.29 = 42.32.
  EXPECT_EQ(glyphs.front().points.front(), (Point{at.x - 8, at.y + 8}));
  EXPECT_FLOAT_EQ(glyphs.front().font->size, 8 * 5.29F);
  EXPECT_EQ(glyphs.front().pen->colour.Argb(), symboldrawing::kOpaqueBlack);

  // The same object must draw nothing on a printer or in a metafile, as the markers belong to the
  // screen only.
  for (const auto device :
       {graphics::OutputDeviceType::Printer, graphics::OutputDeviceType::Metafile}) {
    RecordingRenderer printed(device);
    shown.front()->DrawObject(printed);
    EXPECT_TRUE(printed.records.empty());
  }
}

TEST_F(PlayMarkerTest, StandsOnTheBarLineAtItsTickElseAtTheTicksX) {
  // At 960 the bar line's 450 wins over the division's 460. Tick 720 has no mark of its own, so
  // its expected x is asked from the ruler without snapping.
  const struct {
    const char* name;
    Tick tick;
    int x;
  } rows[] = {{"bar line", kBarTick, kBarX},
              {"division", 480, 360},
              {"between", 720, *ruler->GetXOfTick(720, RuleMarkType::AnyLast, Snap::Off)}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Markers().SetPlayToTick(row.tick);
    const auto shown = SongMarker(playmarkerkind::kPlayTo)
                           ->CreateDisplayObjects(graphics::OutputDeviceType::Display);
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown.front()->GetPosition().x, row.x);
  }
  Markers().SetPlayToTick(5000);  // no system holds it
  EXPECT_TRUE(SongMarker(playmarkerkind::kPlayTo)
                  ->CreateDisplayObjects(graphics::OutputDeviceType::Display)
                  .empty());
}

TEST_F(PlayMarkerTest, PlacingIsOneNamedUndoStepAndBesideTheSystemRemovesTheMarker) {
  const struct {
    const char* name;
    int x;
    Tick expected;
  } rows[] = {
      {"inside", 360, 480}, {"left of the system", 99, kNoTick}, {"right of it", 661, kNoTick}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Gives each row the same known tick, so Undo has a value to return to that differs from every
    // expected result.
    Markers().SetPlayFromTick(1440);
    const auto before = UndoCount();
    Prototype(playmarkerkind::kPlayFrom)->Incorporate(Point{row.x, kRulerTop}, 480);
    EXPECT_EQ(Markers().GetPlayFromTick(), row.expected);
    // Placing may add more than one undo entry, so the count only has to grow. That it is one step
    // shows in the single Undo below.
    EXPECT_GT(UndoCount(), before);
    EXPECT_EQ(UndoName(), "Add Marker");
    song->Undo();
    EXPECT_EQ(Markers().GetPlayFromTick(), 1440);
    song->Redo();
    EXPECT_EQ(Markers().GetPlayFromTick(), row.expected);
  }
}

TEST_F(PlayMarkerTest, PlacingWhereTheMarkerStandsOrOffThePageChangesNothing) {
  Prototype(playmarkerkind::kRecordFrom)->Incorporate(Point{360, kRulerTop}, 480);
  const auto steps = UndoCount();
  // Forgets the events of the first placing, which did change the marker. The two calls that
  // follow must announce nothing.
  notifier.ClearRecords();
  Prototype(playmarkerkind::kRecordFrom)->Incorporate(Point{360, kRulerTop}, 480);
  // No system holds tick 5000, so the marker stays unset even though x lies inside the system.
  Prototype(playmarkerkind::kRecordTo)->Incorporate(Point{360, kRulerTop}, 5000);
  EXPECT_EQ(UndoCount(), steps);
  EXPECT_TRUE(notifier.objectEvents.empty());
  EXPECT_EQ(Markers().GetRecordToTick(), kNoTick);
}

TEST_F(PlayMarkerTest, UndoRestoresTheTickAndAnnouncesTheNewEnd) {
  Prototype(playmarkerkind::kPlayTo)->Incorporate(Point{460, kRulerTop}, 960);
  const auto marker = SongMarker(playmarkerkind::kPlayTo);
  marker->Start();
  marker->Finish(At(1440, 560));
  EXPECT_EQ(UndoName(), "Move Marker");
  EXPECT_EQ(Markers().GetPlayToTick(), 1440);
  // Clears the ends announced while placing and dragging. The exact comparison after Undo then
  // proves one announcement, with the restored tick 960.
  announcedEnds.clear();
  song->Undo();
  EXPECT_EQ(Markers().GetPlayToTick(), 960);
  EXPECT_EQ(announcedEnds, (std::vector<Tick>{960}));
  song->Redo();
  EXPECT_EQ(Markers().GetPlayToTick(), 1440);
  EXPECT_EQ(announcedEnds.back(), 1440);
  // A drop where it stands opens no step.
  const auto steps = UndoCount();
  marker->Start();
  marker->Finish(At(1440, 560));
  EXPECT_EQ(UndoCount(), steps);
}

TEST_F(PlayMarkerTest, DragDrawsTheLineDownTheSystemAndAFlagIntoTheRange) {
  const struct {
    const char* name;
    std::int32_t kind;
    // The flag is two line gaps long and points into the range: to the right for the two markers
    // that start one, to the left for those that end one.
    int flag;
  } rows[] = {{"play from", playmarkerkind::kPlayFrom, 20},
              {"record from", playmarkerkind::kRecordFrom, 20},
              {"play to", playmarkerkind::kPlayTo, -20},
              {"record to", playmarkerkind::kRecordTo, -20}};
  // Six line gaps in all: two of space above the stave and four between its five lines.
  const int bottom = kRulerTop + kGap * (2 + 4);  // one stave, space above 2
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto marker = Prototype(row.kind);
    marker->Drag(dc, false, At(480, 370), DisplayObjectType::PlayMarker);
    ASSERT_EQ(overlay.Shapes().size(), 2U);
    // The line follows the pointer's x of 370, not the 360 where tick 480 stands.
    EXPECT_EQ(overlay.Shapes()[0].points, (std::vector<Point>{{370, kRulerTop}, {370, bottom}}));
    EXPECT_EQ(overlay.Shapes()[1].points,
              (std::vector<Point>{{370, kRulerTop}, {370 + row.flag, kRulerTop}}));
    // Drawing the same shapes again erases them, as the overlay works by exclusive or. A drag must
    // therefore repeat its last call exactly to leave nothing behind.
    marker->Drag(dc, false, At(480, 370), DisplayObjectType::PlayMarker);
    EXPECT_TRUE(overlay.Shapes().empty());
  }
}

TEST_F(PlayMarkerTest, PropertiesNameTheGlyph) {
  // The property gives the glyph's name and not its number, and a prototype outside the song can
  // already supply it.
  EXPECT_EQ(Prototype(playmarkerkind::kRecordTo)->GetProperties().at("charCode"), "RECTO");
}

}  // namespace
}  // namespace qv::test
