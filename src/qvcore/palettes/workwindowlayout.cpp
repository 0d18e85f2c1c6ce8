#include "qvcore/palettes/workwindowlayout.h"

#include <algorithm>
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
  const geom::Point<int> topLeft = config_->GetPoint(Key(spec), {0, 0});
  const geom::Rect<int> current = palette.GetPaletteRect();
  geom::Point<int> bottomRight{topLeft.x + current.right - current.left,
                               topLeft.y + current.bottom - current.top};
  if (IsResizable(spec)) bottomRight = config_->GetPoint(Key(spec, ".BottomRight"), bottomRight);
  palette.ShowAt(
      Reachable({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, IsResizable(spec), area));
}

void WorkWindowLayout::CascadePalettes(const std::function<int()>& captionHeight) {
  Cascade(CascadeGroup::Lists, {50, 0}, captionHeight);
  Cascade(CascadeGroup::Buttons, {0, 0}, captionHeight);
}

void WorkWindowLayout::Cascade(CascadeGroup group, geom::Point<int> start,
                               const std::function<int()>& step) {
  geom::Point<int> at = start;
  for (const PaletteSpec* spec : InOrder(&PaletteSpec::cascadeOrder)) {
    if (spec->cascadeGroup != group) continue;
    const auto found = palettes_.find(spec->kind);
    if (found == palettes_.end() || !found->second->IsPaletteShown()) continue;
    found->second->MoveToTop(at);
    const int c = step();
    at.x += c;
    at.y += c;
  }
}

}  // namespace qv
