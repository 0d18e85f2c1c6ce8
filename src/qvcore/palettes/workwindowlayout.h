#pragma once
// The window-free half of the work window: where each palette stands and whether it is
// shown, saved to and restored from "Layout.<Name>", ".Visible" and ".BottomRight" in the
// palettes' own orders, and the cascade of the button and list palettes. The palettes are
// sibling windows, which the toolkit cannot stack: a palette never goes over another, neither
// when it is first shown nor when the palettes are cascaded. Window thread only.

#include <functional>
#include <gsl/pointers>
#include <map>
#include <set>
#include <vector>

#include "qvcore/foundation/geometry.h"
#include "qvcore/palettes/palettecatalogue.h"

namespace qv {

class IConfig;

// One palette window as the work window places it; rectangles in the work window's client
// coordinates.
class IPalettePlacement {
 public:
  virtual ~IPalettePlacement() = default;
  [[nodiscard]] virtual bool IsPaletteShown() const = 0;
  [[nodiscard]] virtual geom::Rect<int> GetPaletteRect() const = 0;
  virtual void HidePalette() = 0;
  // Shows without activating, at the rectangle, keeping the stacking order.
  virtual void ShowAt(const geom::Rect<int>& rect) = 0;
  // Moves keeping the size, then brings the palette above its siblings.
  virtual void MoveToTop(geom::Point<int> topLeft) = 0;
};

class WorkWindowLayout {
 public:
  // Runs after a palette was restored: the stave, symbol, guitar-tab and track palettes
  // refill their lists then.
  using AfterRestore = std::function<void(PaletteKind)>;

  explicit WorkWindowLayout(gsl::not_null<IConfig*> config) : config_(config) {}

  void Add(PaletteKind kind, gsl::not_null<IPalettePlacement*> palette);

  void SavePaletteLayout();
  // area: the work window's client size, kept for palettes that would land outside it;
  // empty when not known yet.
  void RestorePaletteLayout(geom::Size<int> area, const AfterRestore& afterRestore);
  // Lays the shown palettes out in columns from the top-left corner, the lists and then the
  // button palettes in cascade order, each column as deep as area allows.
  void CascadePalettes(geom::Size<int> area);
  // Shows a hidden palette: where it stood when it was last shown in this or an earlier run,
  // otherwise at the first place, column by column, where it covers no shown palette.
  void ShowPalette(PaletteKind kind, geom::Size<int> area);

 private:
  void SavePalettePlacement(const PaletteRecord& record, const IPalettePlacement& palette);
  // restored: the places of the palettes restored before it, which it keeps clear of.
  void RestorePalettePlacement(const PaletteRecord& record, IPalettePlacement& palette,
                               geom::Size<int> area, std::vector<geom::Rect<int>>& restored);
  // Where a palette stored at topLeft stands, kept reachable in the area.
  [[nodiscard]] geom::Rect<int> StoredRect(const PaletteRecord& record,
                                           const IPalettePlacement& palette,
                                           geom::Point<int> topLeft, geom::Size<int> area) const;
  [[nodiscard]] std::vector<geom::Rect<int>> ShownRects() const;

  gsl::not_null<IConfig*> config_;
  std::map<PaletteKind, IPalettePlacement*> palettes_;
  // Palettes shown at least once since the start: they come back where they were.
  std::set<PaletteKind> placed_;
};

// The smallest size of a list palette.
inline constexpr geom::Size<int> kListPaletteMinimumSize{150, 120};

}  // namespace qv
