/*
 * Stores palette rectangles in the configuration and finds places for palettes in the work window.
 * Saving, restoring and cascading each walk the palette records in their own order and skip kinds
 * that were not added. A stored rectangle goes through StoredRect, which keeps it reachable, and
 * then ClearOfShown, which moves it off other palettes. The set placed_ holds the kinds placed by
 * a restore, a cascade or ShowPalette; for these ShowPalette uses the palette's own rectangle and
 * no longer reads the configuration.
 */
#include "qvcore/palettes/workwindowlayout.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "qvcore/foundation/iconfig.h"
#include "qvcore/palettes/palettebutton.h"

namespace qv {
namespace {

// The member pointer picks the field to sort by. The sort is not stable, so records with equal
// numbers may come in either order.
std::vector<const PaletteRecord*> InOrder(int PaletteRecord::*order) {
  std::vector<const PaletteRecord*> records;
  for (const auto& record : PaletteRecords()) records.push_back(&record);
  std::ranges::sort(records, {}, [order](const PaletteRecord* record) { return record->*order; });
  return records;
}

// Without a suffix the key holds the top-left corner; ".Visible" and ".BottomRight" stand beside
// it.
std::string LayoutKey(const PaletteRecord& record, std::string_view suffix = {}) {
  return "Layout." + std::string(record.configName) + std::string(suffix);
}

// Keeps a restored palette reachable: a list palette no smaller than its least size (never
// negative), and, when the work window's size is known, a caption-high corner of the palette
// inside it, so a layout saved on a larger screen cannot lose a palette.
geom::Rect<int> Reachable(geom::Rect<int> rect, bool resizable, geom::Size<int> area) {
  if (resizable) {
    rect.right = std::max(rect.right, rect.left + kListPaletteMinimumSize.width);
    rect.bottom = std::max(rect.bottom, rect.top + kListPaletteMinimumSize.height);
  }
  if (area.width <= 0 || area.height <= 0) return rect;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  constexpr int kGrip = kPaletteCaptionHeight;
  // If the caption were 20 high, a palette 200 wide in an area 800 wide could have its left edge
  // from -180 to 780, which leaves at least 20 pixels inside.
  const int left = std::clamp(rect.left, kGrip - width, std::max(0, area.width - kGrip));
  // The top never goes above 0, so the caption stays in view. The max keeps the upper bound from
  // falling below the lower one in a very low area, which std::clamp does not allow.
  const int top = std::clamp(rect.top, 0, std::max(0, area.height - kGrip));
  return {left, top, left + width, top + height};
}

// A saved corner can be (0, 0), so a missing key needs a default that no real palette would have.
constexpr geom::Point<int> kNoStoredPlace{std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::min()};

// The comparisons are strict, so palettes that only share an edge do not overlap. FreePlace
// depends on this, as its corners lie right on the edges of shown palettes.
bool Overlaps(const geom::Rect<int>& a, const geom::Rect<int>& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The first corner, by column and then down it, where a palette of the size covers none of the
// shown ones and stays inside the area (when the area is known): the top-left corner, or a
// corner beside or below a shown palette. When the area holds no such place, the first such
// corner outside it.
geom::Point<int> FreePlace(geom::Size<int> size, const std::vector<geom::Rect<int>>& shown,
                           geom::Size<int> area) {
  std::vector<geom::Point<int>> corners{{0, 0}};
  for (const auto& rect : shown) {
    corners.push_back({rect.left, rect.bottom});
    corners.push_back({rect.right, 0});
    corners.push_back({rect.right, rect.top});
  }
  // With one palette of 100 by 200 at the origin and an area of 500 by 300, a palette of 80 by 150
  // is refused at (0, 0) for overlap and at (0, 200) because it would end at 350, so it goes to
  // (100, 0).
  std::ranges::sort(corners, [](geom::Point<int> a, geom::Point<int> b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
  });
  const bool areaKnown = area.width > 0 && area.height > 0;
  for (const auto corner : corners) {
    const geom::Rect<int> rect{corner.x, corner.y, corner.x + size.width, corner.y + size.height};
    if (areaKnown && (rect.right > area.width || rect.bottom > area.height)) continue;
    if (std::ranges::none_of(shown, [&rect](const auto& other) { return Overlaps(rect, other); }))
      return corner;
  }
  // The second call has an empty area and so cannot repeat itself. It always finds a place, since
  // the corner to the right of the rightmost shown palette covers nothing.
  return areaKnown ? FreePlace(size, shown, {}) : geom::Point<int>{0, 0};
}

// A rectangle of the same size at a free place.
geom::Rect<int> AtFreePlace(const geom::Rect<int>& rect, const std::vector<geom::Rect<int>>& shown,
                            geom::Size<int> area) {
  const geom::Size<int> size{rect.right - rect.left, rect.bottom - rect.top};
  const geom::Point<int> at = FreePlace(size, shown, area);
  return {at.x, at.y, at.x + size.width, at.y + size.height};
}

// The rectangle where it covers no shown palette, else the same size at a free place.
geom::Rect<int> ClearOfShown(const geom::Rect<int>& rect, const std::vector<geom::Rect<int>>& shown,
                             geom::Size<int> area) {
  if (std::ranges::none_of(shown, [&rect](const auto& other) { return Overlaps(rect, other); }))
    return rect;
  return AtFreePlace(rect, shown, area);
}

}  // namespace

void WorkWindowLayout::Add(PaletteKind kind, gsl::not_null<IPalettePlacement*> palette) {
  // A second palette added for the same kind replaces the first.
  palettes_[kind] = palette;
}

void WorkWindowLayout::SavePaletteLayout() {
  for (const PaletteRecord* record : InOrder(&PaletteRecord::saveOrder)) {
    if (const auto found = palettes_.find(record->kind); found != palettes_.end()) {
      SavePalettePlacement(*record, *found->second);
    }
  }
}

void WorkWindowLayout::SavePalettePlacement(const PaletteRecord& record,
                                            const IPalettePlacement& palette) {
  // Only the visible flag is written for a hidden palette, so its last saved corners stay for a
  // later ShowPalette.
  if (!palette.IsPaletteShown()) {
    config_->SetBool(LayoutKey(record, ".Visible"), false);
    return;
  }
  const geom::Rect<int> rect = palette.GetPaletteRect();
  config_->SetBool(LayoutKey(record, ".Visible"), true);
  config_->SetPoint(LayoutKey(record), {rect.left, rect.top});
  config_->SetPoint(LayoutKey(record, ".BottomRight"), {rect.right, rect.bottom});
}

void WorkWindowLayout::RestorePaletteLayout(geom::Size<int> area,
                                            const AfterRestore& afterRestore) {
  // Grows as palettes are restored, so earlier ones keep their stored place and later ones give
  // way.
  std::vector<geom::Rect<int>> restored;
  for (const PaletteRecord* record : InOrder(&PaletteRecord::restoreOrder)) {
    if (const auto found = palettes_.find(record->kind); found != palettes_.end()) {
      RestorePalettePlacement(*record, *found->second, area, restored);
    }
    // Called for every record, also for kinds that are hidden or were not added.
    if (afterRestore) afterRestore(record->kind);
  }
}

void WorkWindowLayout::RestorePalettePlacement(const PaletteRecord& record,
                                               IPalettePlacement& palette, geom::Size<int> area,
                                               std::vector<geom::Rect<int>>& restored) {
  // A missing flag counts as hidden. The kind stays out of placed_, so its first ShowPalette still
  // looks for a stored corner.
  if (!config_->GetBool(LayoutKey(record, ".Visible"), false)) {
    palette.HidePalette();
    return;
  }
  // A place saved beside palettes of another size, or kept inside a smaller window, may lie
  // over a palette restored before it.
  const geom::Rect<int> stored =
      StoredRect(record, palette, config_->GetPoint(LayoutKey(record), {0, 0}), area);
  // The new rectangle is compared before it joins the list, or it would overlap itself.
  restored.push_back(ClearOfShown(stored, restored, area));
  palette.ShowAt(restored.back());
  placed_.insert(record.kind);
}

geom::Rect<int> WorkWindowLayout::StoredRect(const PaletteRecord& record,
                                             const IPalettePlacement& palette,
                                             geom::Point<int> topLeft, geom::Size<int> area) const {
  // The current size supplies the other corner when none is stored: a palette of 100 by 26 at (50,
  // 60) ends at (150, 86).
  const geom::Rect<int> current = palette.GetPaletteRect();
  geom::Point<int> bottomRight{topLeft.x + current.right - current.left,
                               topLeft.y + current.bottom - current.top};
  // A palette of fixed size ignores its stored bottom-right corner, so an old layout cannot
  // stretch or cut it.
  if (IsResizable(record))
    bottomRight = config_->GetPoint(LayoutKey(record, ".BottomRight"), bottomRight);
  return Reachable({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, IsResizable(record), area);
}

void WorkWindowLayout::CascadePalettes(geom::Size<int> area) {
  // The position carries over from the lists to the buttons, so the buttons continue in the column
  // where the lists end.
  geom::Point<int> at{0, 0};
  int columnWidth = 0;
  for (const CascadeGroup group : {CascadeGroup::Lists, CascadeGroup::Buttons}) {
    for (const PaletteRecord* record : InOrder(&PaletteRecord::cascadeOrder)) {
      if (record->cascadeGroup != group) continue;
      const auto found = palettes_.find(record->kind);
      if (found == palettes_.end() || !found->second->IsPaletteShown()) continue;
      const geom::Rect<int> rect = found->second->GetPaletteRect();
      const int width = rect.right - rect.left;
      const int height = rect.bottom - rect.top;
      // In an area 600 high, a palette of 200 at y = 450 would end at 650 and so starts a new
      // column. The test for y above 0 keeps a palette taller than the area from leaving an empty
      // column behind, and an unknown height gives one long column.
      if (at.y > 0 && area.height > 0 && at.y + height > area.height) {
        at = {at.x + columnWidth, 0};
        columnWidth = 0;
      }
      found->second->MoveToTop(at);
      placed_.insert(record->kind);
      at.y += height;
      // The widest palette so far sets where the next column starts, so columns do not overlap.
      columnWidth = std::max(columnWidth, width);
    }
  }
}

void WorkWindowLayout::ShowPalette(PaletteKind kind, geom::Size<int> area) {
  const auto found = palettes_.find(kind);
  // A palette already on screen stays where it is.
  if (found == palettes_.end() || found->second->IsPaletteShown()) return;
  IPalettePlacement& palette = *found->second;
  const PaletteRecord& record = RecordOf(kind);
  geom::Rect<int> rect = palette.GetPaletteRect();
  // A kind placed before returns to the rectangle it has now, even if another palette has since
  // been put there.
  if (!placed_.contains(kind)) {
    const geom::Point<int> stored = config_->GetPoint(LayoutKey(record), kNoStoredPlace);
    rect = stored == kNoStoredPlace
               ? AtFreePlace(rect, ShownRects(), area)
               : ClearOfShown(StoredRect(record, palette, stored, area), ShownRects(), area);
  }
  placed_.insert(kind);
  palette.ShowAt(rect);
}

std::vector<geom::Rect<int>> WorkWindowLayout::ShownRects() const {
  std::vector<geom::Rect<int>> rects;
  // ShowPalette calls this while its own palette is still hidden, so that palette does not block
  // its own place.
  for (const auto& [kind, palette] : palettes_) {
    if (palette->IsPaletteShown()) rects.push_back(palette->GetPaletteRect());
  }
  return rects;
}

}  // namespace qv
