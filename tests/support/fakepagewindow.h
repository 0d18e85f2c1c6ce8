#pragma once
// A page window for tests: records invalidations and guide lines; text is 10 units a byte wide
// and 20 high.

#include <vector>

#include "qvcore/view/ipagewindow.h"

namespace qv::test {

class FakePageWindow final : public IPageWindow {
 public:
  std::vector<bool> invalidations;  // the erase flag of each call
  int worldSets = 0;
  int fontBuilds = 0;
  std::vector<int> horizontalGuides;
  std::vector<int> verticalGuides;
  std::vector<SymbolIndex> symbols;

  void Invalidate(bool erase) override { invalidations.push_back(erase); }
  void SetWorld(gdi::DeviceContext&) override { ++worldSets; }
  void BuildMusicFonts() override { ++fontBuilds; }
  void DrawHorizontalGuide(gdi::DeviceContext&, int y) override { horizontalGuides.push_back(y); }
  void DrawVerticalGuide(gdi::DeviceContext&, int x) override { verticalGuides.push_back(x); }
  void DrawSymbol(gdi::DeviceContext&, SymbolIndex symbol, const geom::Point<int>&) override {
    symbols.push_back(symbol);
  }
  [[nodiscard]] geom::Size<int> GetTextExtent(gdi::DeviceContext&, const IFont&,
                                              const std::string& text) override {
    return {static_cast<int>(text.size()) * 10, 20};
  }
};

}  // namespace qv::test
