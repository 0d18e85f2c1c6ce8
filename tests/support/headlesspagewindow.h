#pragma once
// A page window without a window: it maps a printer's or an image's context to the page and
// builds the current page as the paint does (the page's systems, their staves, then the
// song's objects); everything that needs a window does nothing.

#include <string>
#include <utility>

#include "drawing/gdiwrappers.h"
#include "drawing/pagedrawing.h"
#include "platform/gdi/devicecontext.h"
#include "qvcore/display/pagebuild.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/irulerconstructor.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::test {

class HeadlessPageWindow final : public IPageWindow {
 public:
  HeadlessPageWindow(IQVContext* context, INotifier* notifier, IRulerConstructor* rulers,
                     TextMeasureFn measure)
      : context_(context), notifier_(notifier), rulers_(rulers), measure_(std::move(measure)) {}

  int pagesBuilt = 0;

  void SetWorld(gdi::DeviceContext& dc) override {
    graphics::win::SetupPrinterMapping(dc, context_->GetPageSize().GetPaperSize());
  }
  void DoPage(gdi::DeviceContext& dc) override {
    const PageRange range = context_->GetPageDetails().GetPage(context_->GetCurrentPage());
    BuildPage(*context_, *notifier_, *rulers_, graphics::win::GetOutputDeviceType(dc),
              range.startTick, measure_);
    ++pagesBuilt;
  }
  void ShowWaitCursor(bool) override {}
  void Invalidate(bool) override {}
  void BuildMusicFonts() override {}
  void DrawHorizontalGuide(gdi::DeviceContext&, int) override {}
  void DrawVerticalGuide(gdi::DeviceContext&, int) override {}
  void DrawSymbol(gdi::DeviceContext&, SymbolIndex, const geom::Point<int>&) override {}
  void InvalidateLogicalRect(const geom::Rect<int>&) override {}
  void DrawHandle(gdi::DeviceContext&, const geom::Point<int>&) override {}
  void HighlightHandle(const geom::Point<int>&) override {}
  void UnHighlightHandle(const geom::Point<int>&) override {}
  void ShowHandles(gdi::DeviceContext&) override {}
  [[nodiscard]] geom::Size<int> GetTextExtent(gdi::DeviceContext&, const IFont& font,
                                              const std::string& text) override {
    return measure_(&font, text);
  }

 private:
  IQVContext* context_;
  INotifier* notifier_;
  IRulerConstructor* rulers_;
  TextMeasureFn measure_;
};

}  // namespace qv::test
