/*
 * Takes the place of a window by noting calls in public vectors and counters, ignoring the device
 * context. Each vector keeps its own calls in order, but the order between different kinds of call
 * is not recorded. GetTextExtent is the one method that returns a value, and its fixed arithmetic
 * keeps measurements independent of installed fonts.
 */
#pragma once
// A page window for tests: records invalidations, guide lines and handles; text is 10 units a
// byte wide and 20 high.

#include <vector>

#include "qvcore/services/ipagewindow.h"

namespace qv::test {

class FakePageWindow final : public IPageWindow {
 public:
  std::vector<bool> invalidations;  // the erase flag of each call
  int worldSets = 0;
  int fontBuilds = 0;
  std::vector<int> horizontalGuides;
  std::vector<int> verticalGuides;
  std::vector<SymbolIndex> symbols;
  std::vector<geom::Rect<int>> invalidatedRects;
  std::vector<geom::Point<int>> drawnHandles;
  std::vector<geom::Point<int>> highlightedHandles;
  std::vector<geom::Point<int>> unhighlightedHandles;
  int handleShows = 0;
  int pagesBuilt = 0;
  std::vector<bool> waitCursors;  // each ShowWaitCursor call

  void Invalidate(bool erase) override { invalidations.push_back(erase); }
  void SetWorld(gdi::DeviceContext&) override { ++worldSets; }
  void BuildMusicFonts() override { ++fontBuilds; }
  void DoPage(gdi::DeviceContext&) override { ++pagesBuilt; }
  void ShowWaitCursor(bool show) override { waitCursors.push_back(show); }
  void DrawHorizontalGuide(gdi::DeviceContext&, int y) override { horizontalGuides.push_back(y); }
  void DrawVerticalGuide(gdi::DeviceContext&, int x) override { verticalGuides.push_back(x); }
  // Keeps the symbol and drops its position, so a test can check what was drawn but not where.
  void DrawSymbol(gdi::DeviceContext&, SymbolIndex symbol, const geom::Point<int>&) override {
    symbols.push_back(symbol);
  }
  void InvalidateLogicalRect(const geom::Rect<int>& rect) override {
    invalidatedRects.push_back(rect);
  }
  void DrawHandle(gdi::DeviceContext&, const geom::Point<int>& at) override {
    drawnHandles.push_back(at);
  }
  void HighlightHandle(const geom::Point<int>& at) override { highlightedHandles.push_back(at); }
  void UnHighlightHandle(const geom::Point<int>& at) override {
    unhighlightedHandles.push_back(at);
  }
  void ShowHandles(gdi::DeviceContext&) override { ++handleShows; }
  // The font plays no part: "Solo" measures 40 by 20 and an empty string 0 by 20. A character
  // stored in two bytes counts as 20 wide.
  [[nodiscard]] geom::Size<int> GetTextExtent(gdi::DeviceContext&, const IFont&,
                                              const std::string& text) override {
    return {static_cast<int>(text.size()) * 10, 20};
  }
};

}  // namespace qv::test
