#include "qvcore/palettes/workwindowlayout.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "qvcore/foundation/iconfig.h"
#include "qvcore/palettes/palettebutton.h"

namespace qv {
namespace {

std::vector<const PaletteSpec*> InOrder(int PaletteSpec::*order) {
  std::vector<const PaletteSpec*> specs;
  for (const auto& spec : PaletteSpecs()) specs.push_back(&spec);
  std::ranges::sort(specs, {}, [order](const PaletteSpec* spec) { return spec->*order; });
  return specs;
}

std::string Key(const PaletteSpec& spec, std::string_view suffix = {}) {
  return "Layout." + std::string(spec.configName) + std::string(suffix);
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
  const int left = std::clamp(rect.left, kGrip - width, std::max(0, area.width - kGrip));
  const int top = std::clamp(rect.top, 0, std::max(0, area.height - kGrip));
  return {left, top, left + width, top + height};
}

constexpr geom::Point<int> kNoStoredPlace{std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::min()};

bool Overlaps(const geom::Rect<int>& a, const geom::Rect<int>& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The first corner, by column and then down it, where a palette of the size covers none of the
// shown ones and stays inside the area (when the area is known): the top-left corner, or a
// corner beside or below a shown palette. The top-left corner when there is no such place.
geom::Point<int> FreePlace(geom::Size<int> size, const std::vector<geom::Rect<int>>& shown,
                           geom::Size<int> area) {
  std::vector<geom::Point<int>> corners{{0, 0}};
  for (const auto& rect : shown) {
    corners.push_back({rect.left, rect.bottom});
    corners.push_back({rect.right, 0});
    corners.push_back({rect.right, rect.top});
  }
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
  return {0, 0};
}

}  // namespace

void WorkWindowLayout::Add(PaletteKind kind, gsl::not_null<IPalettePlacement*> palette) {
  palettes_[kind] = palette;
}

void WorkWindowLayout::SavePaletteLayout() {
  for (const PaletteSpec* spec : InOrder(&PaletteSpec::saveOrder)) {
    if (const auto found = palettes_.find(spec->kind); found != palettes_.end()) {
      SavePalettePlacement(*spec, *found->second);
    }
  }
}

void WorkWindowLayout::SavePalettePlacement(const PaletteSpec& spec,
                                            const IPalettePlacement& palette) {
  if (!palette.IsPaletteShown()) {
    config_->SetBool(Key(spec, ".Visible"), false);
    return;
  }
  const geom::Rect<int> rect = palette.GetPaletteRect();
  config_->SetBool(Key(spec, ".Visible"), true);
  config_->SetPoint(Key(spec), {rect.left, rect.top});
  config_->SetPoint(Key(spec, ".BottomRight"), {rect.right, rect.bottom});
}

void WorkWindowLayout::RestorePaletteLayout(geom::Size<int> area,
                                            const AfterRestore& afterRestore) {
  for (const PaletteSpec* spec : InOrder(&PaletteSpec::restoreOrder)) {
    if (const auto found = palettes_.find(spec->kind); found != palettes_.end()) {
      RestorePalettePlacement(*spec, *found->second, area);
    }
    if (afterRestore) afterRestore(spec->kind);
  }
}

void WorkWindowLayout::RestorePalettePlacement(const PaletteSpec& spec, IPalettePlacement& palette,
                                               geom::Size<int> area) {
  if (!config_->GetBool(Key(spec, ".Visible"), false)) {
    palette.HidePalette();
    return;
  }
  palette.ShowAt(StoredRect(spec, palette, config_->GetPoint(Key(spec), {0, 0}), area));
  placed_.insert(spec.kind);
}

geom::Rect<int> WorkWindowLayout::StoredRect(const PaletteSpec& spec,
                                             const IPalettePlacement& palette,
                                             geom::Point<int> topLeft, geom::Size<int> area) const {
  const geom::Rect<int> current = palette.GetPaletteRect();
  geom::Point<int> bottomRight{topLeft.x + current.right - current.left,
                               topLeft.y + current.bottom - current.top};
  if (IsResizable(spec)) bottomRight = config_->GetPoint(Key(spec, ".BottomRight"), bottomRight);
  return Reachable({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, IsResizable(spec), area);
}

void WorkWindowLayout::CascadePalettes(geom::Size<int> area) {
  geom::Point<int> at{0, 0};
  int columnWidth = 0;
  for (const CascadeGroup group : {CascadeGroup::Lists, CascadeGroup::Buttons}) {
    for (const PaletteSpec* spec : InOrder(&PaletteSpec::cascadeOrder)) {
      if (spec->cascadeGroup != group) continue;
      const auto found = palettes_.find(spec->kind);
      if (found == palettes_.end() || !found->second->IsPaletteShown()) continue;
      const geom::Rect<int> rect = found->second->GetPaletteRect();
      const int width = rect.right - rect.left;
      const int height = rect.bottom - rect.top;
      if (at.y > 0 && area.height > 0 && at.y + height > area.height) {
        at = {at.x + columnWidth, 0};
        columnWidth = 0;
      }
      found->second->MoveToTop(at);
      placed_.insert(spec->kind);
      at.y += height;
      columnWidth = std::max(columnWidth, width);
    }
  }
}

void WorkWindowLayout::ShowPalette(PaletteKind kind, geom::Size<int> area) {
  const auto found = palettes_.find(kind);
  if (found == palettes_.end() || found->second->IsPaletteShown()) return;
  IPalettePlacement& palette = *found->second;
  const PaletteSpec& spec = SpecOf(kind);
  geom::Rect<int> rect = palette.GetPaletteRect();
  if (!placed_.contains(kind)) {
    const geom::Point<int> stored = config_->GetPoint(Key(spec), kNoStoredPlace);
    if (stored == kNoStoredPlace) {
      const geom::Point<int> at =
          FreePlace({rect.right - rect.left, rect.bottom - rect.top}, ShownRects(), area);
      rect = {at.x, at.y, at.x + rect.right - rect.left, at.y + rect.bottom - rect.top};
    } else {
      rect = StoredRect(spec, palette, stored, area);
    }
  }
  placed_.insert(kind);
  palette.ShowAt(rect);
}

std::vector<geom::Rect<int>> WorkWindowLayout::ShownRects() const {
  std::vector<geom::Rect<int>> rects;
  for (const auto& [kind, palette] : palettes_) {
    if (palette->IsPaletteShown()) rects.push_back(palette->GetPaletteRect());
  }
  return rects;
}

}  // namespace qv
