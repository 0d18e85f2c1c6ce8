#pragma once
// The model's view of the shown score over the context's display list and page window, both
// looked up at each call since the page window comes and goes with the main window.

#include "qvcore/model/iscoredisplay.h"

namespace qv {

class IQVContext;

class ScoreDisplay final : public IScoreDisplay {
 public:
  explicit ScoreDisplay(IQVContext& context) : context_(context) {}

  void RebuildAndRepaint() override;
  void RepaintObject(const std::shared_ptr<MusicObjectImpl>& object) override;
  void ClearObjectFromDisplay(const std::shared_ptr<MusicObjectImpl>& object) override;
  void ClearShownSelection() override;
  void DrawDragGuides(gdi::DeviceContext& dc, const geom::Point<int>& at) override;
  [[nodiscard]] bool CanDrawSymbols() override;
  void DrawSymbol(gdi::DeviceContext& dc, SymbolIndex symbol, const geom::Point<int>& at) override;
  void ShowWaitCursor(bool show) override;

 private:
  IQVContext& context_;
};

}  // namespace qv
