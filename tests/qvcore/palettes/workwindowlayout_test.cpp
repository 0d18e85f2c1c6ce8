/*
 * Tests how palettes are saved, restored, cascaded and shown in the work window, with fake
 * placements instead of real windows. The layout object reads and writes the configuration and
 * moves palettes through the IPalettePlacement interface; the fakes keep the resulting rectangle
 * and visibility for the tests to read. The fixture registers one placement for each palette
 * record before a test starts, all of them shown at the origin in their recorded size. Arrangement
 * tests hide them first where a first showing is to be seen.
 */
#include "qvcore/palettes/workwindowlayout.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/config.h"
#include "support/recordingnotifier.h"

namespace qv::test {
namespace {

class FakePlacement final : public IPalettePlacement {
 public:
  // Starts at the origin in the recorded size. The log is shared between all placements, so it
  // gives the order in which they were raised.
  FakePlacement(PaletteKind kind, std::vector<std::string>& log) : kind_(kind), log_(log) {
    const auto size = RecordOf(kind).size;
    rect = {0, 0, size.width, size.height};
  }
  [[nodiscard]] bool IsPaletteShown() const override { return shown; }
  [[nodiscard]] geom::Rect<int> GetPaletteRect() const override { return rect; }
  // Leaves the rectangle alone, so a palette that is shown again can return to its old place.
  void HidePalette() override { shown = false; }
  void ShowAt(const geom::Rect<int>& r) override {
    shown = true;
    rect = r;
  }
  void MoveToTop(geom::Point<int> at) override {
    // Moves without resizing. The new rectangle is computed in full from the old one before the
    // assignment: {5, 5, 10, 10} moved to 20, 30 becomes {20, 30, 25, 35}.
    rect = {at.x, at.y, at.x + rect.right - rect.left, at.y + rect.bottom - rect.top};
    log_.emplace_back(RecordOf(kind_).configName);
  }

  bool shown = true;
  geom::Rect<int> rect;

 private:
  PaletteKind kind_;
  std::vector<std::string>& log_;
};

class WorkWindow : public ::testing::Test {
 protected:
  WorkWindow() {
    for (const auto& record : PaletteRecords()) {
      // The layout gets a bare pointer, while the map owns the placement. The heap object keeps
      // its address as the map grows.
      placements.emplace(record.kind, std::make_unique<FakePlacement>(record.kind, raised));
      layout.Add(record.kind, placements.at(record.kind).get());
    }
  }
  FakePlacement& P(PaletteKind kind) { return *placements.at(kind); }

  RecordingNotifier notifier;
  Config config{&notifier};
  WorkWindowLayout layout{&config};
  // Declared before the placements, which hold a reference to it, so that it outlives them.
  std::vector<std::string> raised;
  std::map<PaletteKind, std::unique_ptr<FakePlacement>> placements;
};

TEST_F(WorkWindow, EmptyConfigurationHidesEveryPalette) {
  std::vector<PaletteKind> restored;
  // The placements start out shown, so an absent Visible entry has to hide them actively. The
  // callback still runs for all fourteen palettes, hidden ones included, in the restore order.
  layout.RestorePaletteLayout({800, 600}, [&](PaletteKind kind) { restored.push_back(kind); });
  for (const auto& record : PaletteRecords())
    EXPECT_FALSE(P(record.kind).shown) << record.configName;
  ASSERT_EQ(restored.size(), 14U);
  EXPECT_EQ(restored.front(), PaletteKind::KeySignature);
  EXPECT_EQ(restored[5], PaletteKind::Stave);
  EXPECT_EQ(restored[6], PaletteKind::Symbol);
  EXPECT_EQ(restored[7], PaletteKind::GuitarTab);
  EXPECT_EQ(restored.back(), PaletteKind::Track);
}

TEST_F(WorkWindow, SaveThenRestoreKeepsPlacesAndListSizes) {
  for (auto& [kind, placement] : placements) placement->shown = false;
  P(PaletteKind::Note).shown = true;
  P(PaletteKind::Track).shown = true;
  P(PaletteKind::Note).rect = {100, 40, 174, 320};
  P(PaletteKind::Track).rect = {300, 50, 500, 300};
  P(PaletteKind::Rest).shown = false;
  layout.SavePaletteLayout();
  // A place is stored as two points: the top left under the palette's own key and the bottom right
  // under a key beneath it.
  EXPECT_EQ(config.GetPoint("Layout.NotePalette.BottomRight", {}), (geom::Point<int>{174, 320}));
  EXPECT_FALSE(config.GetBool("Layout.RestPalette.Visible", true));
  // For a hidden palette just the flag is written; the default coming back shows that no place was
  // stored.
  EXPECT_EQ(config.GetPoint("Layout.RestPalette", {-1, -1}), (geom::Point<int>{-1, -1}));

  // A corner that does not fit the note palette. Button palettes have a fixed size, so restoring
  // must ignore it: 100 + 74 = 174 and 40 + 280 = 320. The track list can be resized and takes its
  // stored corner, 200 by 250.
  config.SetPoint("Layout.NotePalette.BottomRight", {400, 900});
  // Puts the rectangles back to the start, so the places checked below must come from the
  // configuration.
  for (auto& [kind, placement] : placements) {
    const auto size = RecordOf(kind).size;
    placement->rect = {0, 0, size.width, size.height};
  }
  layout.RestorePaletteLayout({800, 600}, {});
  EXPECT_EQ(P(PaletteKind::Note).rect, (geom::Rect<int>{100, 40, 174, 320}));
  EXPECT_EQ(P(PaletteKind::Track).rect, (geom::Rect<int>{300, 50, 500, 300}));
  EXPECT_FALSE(P(PaletteKind::Rest).shown);
}

TEST_F(WorkWindow, ListPaletteWithoutCornerKeepsItsSize) {
  config.SetBool("Layout.SymbolPalette.Visible", true);
  config.SetPoint("Layout.SymbolPalette", {20, 30});
  layout.RestorePaletteLayout({}, {});
  // Without a stored corner the current size of 152 by 170 is kept: 20 + 152 = 172, 30 + 170 =
  // 200. The empty work area also sets no limits on the place.
  EXPECT_EQ(P(PaletteKind::Symbol).rect, (geom::Rect<int>{20, 30, 172, 200}));
}

TEST_F(WorkWindow, RestoredPalettesStayReachable) {
  config.SetBool("Layout.StavePalette.Visible", true);
  config.SetPoint("Layout.StavePalette", {40, 40});
  // This corner lies above and to the left of the origin, which would give a negative size. The
  // stave list falls back to 150 by 120, hence 190 and 160.
  config.SetPoint("Layout.StavePalette.BottomRight", {10, 10});
  config.SetBool("Layout.ClefPalette.Visible", true);
  config.SetPoint("Layout.ClefPalette", {3000, -50});
  layout.RestorePaletteLayout({800, 600}, {});
  EXPECT_EQ(P(PaletteKind::Stave).rect, (geom::Rect<int>{40, 40, 190, 160}));
  // Pulled back until 18 pixels stay in view: 800 - 18 = 782. The negative top becomes 0, and the
  // size of 38 by 176 is unchanged.
  EXPECT_EQ(P(PaletteKind::Clef).rect, (geom::Rect<int>{782, 0, 820, 176}));
}

using PaletteArrangement = WorkWindow;

// Palettes that merely touch do not overlap: one ending at x = 74 and another starting at 74 give
// false, which lets them stand edge to edge.
bool Overlap(const geom::Rect<int>& a, const geom::Rect<int>& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(PaletteArrangement, CascadeLaysTheShownPalettesOutInColumnsNoneOverAnother) {
  for (auto& [kind, placement] : placements) placement->shown = true;
  P(PaletteKind::Rest).shown = false;
  // A rectangle no layout step would choose, so any move of the hidden palette shows up below.
  P(PaletteKind::Rest).rect = {5, 5, 10, 10};
  layout.CascadePalettes({800, 500});
  EXPECT_EQ(raised.front(), "GuitarTabPalette") << "the lists first, in cascade order";
  EXPECT_EQ(P(PaletteKind::GuitarTab).rect.left, 0);
  EXPECT_EQ(P(PaletteKind::GuitarTab).rect.top, 0);
  EXPECT_EQ(P(PaletteKind::Rest).rect, (geom::Rect<int>{5, 5, 10, 10})) << "hidden: left alone";
  for (auto& [kind, a] : placements) {
    if (!a->shown) continue;
    // The height is the limit that starts a new column; the right edge is not checked here.
    EXPECT_LE(a->rect.bottom, 500) << RecordOf(kind).configName;
    for (auto& [other, b] : placements) {
      if (other != kind && b->shown) {
        EXPECT_FALSE(Overlap(a->rect, b->rect))
            << RecordOf(kind).configName << " over " << RecordOf(other).configName;
      }
    }
  }
}

TEST_F(PaletteArrangement, APaletteShownForTheFirstTimeCoversNoShownPalette) {
  // Hidden, but their rectangles all still lie at the origin. Showing them there would stack them,
  // so a free place has to be found for each first showing.
  for (auto& [kind, placement] : placements) placement->shown = false;
  layout.ShowPalette(PaletteKind::Track, {800, 500});
  layout.ShowPalette(PaletteKind::Stave, {800, 500});
  layout.ShowPalette(PaletteKind::Note, {800, 500});
  EXPECT_EQ(P(PaletteKind::Track).rect.left, 0);
  EXPECT_EQ(P(PaletteKind::Track).rect.top, 0);
  EXPECT_FALSE(Overlap(P(PaletteKind::Stave).rect, P(PaletteKind::Track).rect));
  EXPECT_FALSE(Overlap(P(PaletteKind::Note).rect, P(PaletteKind::Track).rect));
  EXPECT_FALSE(Overlap(P(PaletteKind::Note).rect, P(PaletteKind::Stave).rect));

  // Hidden and shown again, a palette comes back where it was, even over another.
  P(PaletteKind::Stave).HidePalette();
  // A copy, not a reference, since the call below may change the rectangle.
  const geom::Rect<int> was = P(PaletteKind::Stave).rect;
  layout.ShowPalette(PaletteKind::Stave, {800, 500});
  EXPECT_EQ(P(PaletteKind::Stave).rect, was);
}

TEST_F(PaletteArrangement, APlaceStoredByAnEarlierRunIsKept) {
  for (auto& [kind, placement] : placements) placement->shown = false;
  config.SetPoint("Layout.ClefPalette", {300, 40});
  // Visible is not set, so the palette stays hidden here, but its stored place has to be
  // remembered. The later ShowPalette must use 300, 40 instead of looking for a free spot.
  layout.RestorePaletteLayout({800, 500}, {});
  layout.ShowPalette(PaletteKind::Clef, {800, 500});
  EXPECT_EQ(P(PaletteKind::Clef).rect.left, 300);
  EXPECT_EQ(P(PaletteKind::Clef).rect.top, 40);
}

// Saved beside each other, then restored into a window too small to hold the lower palette:
// kept inside it, it would cover the one above.
TEST_F(PaletteArrangement, PalettesRestoredFromTheLastRunCoverNoneOfEachOther) {
  for (auto& [kind, placement] : placements) placement->shown = false;
  P(PaletteKind::Note).shown = true;
  P(PaletteKind::Note).rect = {0, 0, 74, 280};
  P(PaletteKind::Rest).shown = true;
  P(PaletteKind::Rest).rect = {0, 280, 74, 460};
  P(PaletteKind::Clef).shown = true;
  P(PaletteKind::Clef).rect = {0, 100, 38, 276};  // saved over another, by hand
  layout.SavePaletteLayout();
  // Clears the flags after saving, so that being shown again can come from the stored settings
  // alone.
  for (auto& [kind, placement] : placements) placement->shown = false;

  // One area with room for both columns' heights, one lower than the saved 460 pixels, and an
  // empty one that has no usable size. Each pass restores from the same saved places, as nothing
  // is saved in between.
  for (const geom::Size<int> area : {geom::Size<int>{800, 600}, {800, 300}, {}}) {
    SCOPED_TRACE(area.height);
    layout.RestorePaletteLayout(area, {});
    for (const auto kind : {PaletteKind::Note, PaletteKind::Rest, PaletteKind::Clef}) {
      // Hiding a palette is no way to avoid an overlap: all three have to come back, so the clef
      // saved inside the note palette must move or make the other give way.
      ASSERT_TRUE(P(kind).shown);
      for (const auto other : {PaletteKind::Note, PaletteKind::Rest, PaletteKind::Clef}) {
        if (other != kind) {
          EXPECT_FALSE(Overlap(P(kind).rect, P(other).rect))
              << RecordOf(kind).configName << " over " << RecordOf(other).configName;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qv::test
