/*
 * Checks the static palette tables against each other and against fixed pixel positions, then the
 * pure geometry functions for dragging, border hits and the stave palette's children. No
 * controller or window is needed: the tables supply buttons and records, ButtonRect turns a button
 * into a rectangle, and the expected values are worked out by hand. Rectangles run from left and
 * top up to right and bottom, and the buttons begin 18 pixels down.
 */
#include <gtest/gtest.h>

#include <set>

#include "qvcore/palettes/palettecatalogue.h"
#include "qvcore/palettes/palettegeometry.h"
#include "qvcore/palettes/propertybuttons.h"
#include "qvcore/palettes/prototypebuttons.h"

namespace qv::test {
namespace {

// Note, rest and time signature buttons are kept in tables of their own row types, so their button
// parts are appended here to give all kinds one common form.
std::vector<PaletteButton> ButtonsOf(PaletteKind kind) {
  std::vector<PaletteButton> buttons;
  for (const auto& row : PrototypeButtons(kind)) buttons.push_back(row.button);
  if (kind == PaletteKind::Note) {
    for (const auto& row : NoteButtons()) buttons.push_back(row.button);
  }
  if (kind == PaletteKind::Rest) {
    for (const auto& row : RestButtons()) buttons.push_back(row.button);
  }
  if (kind == PaletteKind::TimeSignature) {
    for (const auto& row : TimeSigButtons()) buttons.push_back(row.button);
  }
  return buttons;
}

TEST(PaletteTables, ButtonPalettesFitTheirButtonsWithoutOverlap) {
  for (const auto& record : PaletteRecords()) {
    if (record.style == PaletteStyle::List) continue;
    SCOPED_TRACE(record.configName);
    const auto buttons = ButtonsOf(record.kind);
    ASSERT_FALSE(buttons.empty());
    std::set<int> ids;
    std::set<std::pair<int, int>> corners;
    int right = 0;
    int bottom = 0;
    for (const auto& button : buttons) {
      EXPECT_TRUE(ids.insert(button.commandId).second) << button.commandId;
      const auto rect = ButtonRect(button);
      // Compares top-left corners, so it catches two buttons put in the same place.
      EXPECT_TRUE(corners.insert({rect.left, rect.top}).second) << button.commandId;
      EXPECT_NE(button.bitmapId, 0);
      right = std::max(right, rect.right);
      bottom = std::max(bottom, rect.bottom);
    }
    // Equality, not a bound: the recorded size must hold the outermost buttons plus the borders,
    // with no slack left over.
    EXPECT_EQ(right + kPaletteBorders, record.size.width);
    EXPECT_EQ(bottom + kPaletteBorders, record.size.height);
  }
}

TEST(PaletteTables, PlacesNamedByTheLayout) {
  const auto regions = PrototypeButtons(PaletteKind::Region);
  // Buttons measure 36 by 26, and a top of 200 is 18 + 7 * 26, the eighth row.
  EXPECT_EQ(ButtonRect(regions.back().button), (geom::Rect<int>{18, 200, 54, 226}));
  const auto ornaments = PrototypeButtons(PaletteKind::Ornament);
  ASSERT_EQ(ornaments.size(), 25U);
  EXPECT_EQ(ButtonRect(ornaments.back().button), (geom::Rect<int>{0, 330, 36, 356}));
  EXPECT_EQ(ornaments[15].value, 65);
  // 91 is three and a half rows of 26, so the note buttons do not all sit on the plain grid.
  EXPECT_EQ(ButtonRect(NoteButtons()[13].button).top, 18 + 91);
  // Three columns and four rows: 3 * 36 + 2 = 110 wide and 18 + 4 * 26 + 2 = 124 high.
  EXPECT_EQ(GridPaletteSize(3, 4), (geom::Size<int>{110, 124}));
}

TEST(PaletteTables, OrdersArePermutations) {
  // Walks the three order fields through member pointers. With fourteen records, a repeated
  // position leaves some number out of the set and fails the comparison.
  for (auto order : {&PaletteRecord::constructionOrder, &PaletteRecord::saveOrder,
                     &PaletteRecord::restoreOrder}) {
    std::set<int> seen;
    for (const auto& record : PaletteRecords()) seen.insert(record.*order);
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  }
}

TEST(PaletteTables, BitmapForState) {
  // The last three values are the bitmaps for released, pressed and alternate. An unknown state
  // such as 5, or a pressed bitmap of 0, falls back to the first.
  const PaletteButton dot{2103, 0, 8, 2123, 2124, 2122};
  const PaletteButton plain{2300, 0, 0, 2271, 0, 0};
  EXPECT_EQ(BitmapForState(dot, 1), 2124);
  EXPECT_EQ(BitmapForState(dot, 2), 2122);
  EXPECT_EQ(BitmapForState(dot, 5), 2123);
  EXPECT_EQ(BitmapForState(plain, 1), 2271);
}

TEST(PaletteGeometry, DragStopsAtTheWorkWindow) {
  const geom::Rect<int> work{0, 0, 600, 400};
  const geom::Point<int> click{10, 5};
  // The pointer is held inside the work window, then the click offset and the border of 1 come
  // off: x is 0 - 10 - 1 = -11, y is 50 - 5 - 1 = 44.
  EXPECT_EQ(DraggedPaletteOrigin({-100, 50}, work, click, 1), (geom::Point<int>{-11, 44}));
  // The top has a limit of its own: a pointer held at 0 would give -6, but the origin stops at -1
  // and the upper edge stays in reach.
  EXPECT_EQ(DraggedPaletteOrigin({200, -30}, work, click, 1), (geom::Point<int>{189, -1}));
  EXPECT_EQ(DraggedPaletteOrigin({900, 900}, work, click, 1), (geom::Point<int>{589, 394}));
}

TEST(PaletteGeometry, Borders) {
  const geom::Rect<int> window{100, 100, 250, 270};
  EXPECT_EQ(HitBorder(window, {101, 150}), PaletteBorder::Left);
  EXPECT_EQ(HitBorder(window, {249, 150}), PaletteBorder::Right);
  EXPECT_EQ(HitBorder(window, {150, 269}), PaletteBorder::Bottom);
  // A point exactly on the right or bottom coordinate still counts as a hit, and corners win over
  // single sides. The top edge gives None.
  EXPECT_EQ(HitBorder(window, {100, 270}), PaletteBorder::BottomLeft);
  EXPECT_EQ(HitBorder(window, {250, 268}), PaletteBorder::BottomRight);
  EXPECT_EQ(HitBorder(window, {150, 101}), PaletteBorder::None);
}

TEST(PaletteGeometry, StaveChildren) {
  const auto children = StaveChildren({252, 154});
  EXPECT_EQ(children.list, (geom::Rect<int>{2, 18, 250, 100}));
  ASSERT_EQ(children.bitButtons.size(), 7U);
  // Seven buttons of 35 pixels take 245 of the 248 between the borders. From the bottom up, 154 -
  // 2 = 152 ends the text row, and two rows of 26 put the list's end at 100.
  EXPECT_EQ(children.bitButtons[6], (geom::Rect<int>{2 + 6 * 35, 100, 2 + 7 * 35, 126}));
  EXPECT_EQ(children.textButtons[1], (geom::Rect<int>{124, 126, 248, 152}));
}

}  // namespace
}  // namespace qv::test
