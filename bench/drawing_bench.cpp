// Drawing throughput on an image surface: music note heads through the page symbol drawing
// and texts through Pango, both at a page mapping; and a printed page of staves, heads and
// stems written to a PDF, where the calls that reach Cairo count most.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "drawing/basedevicecontext.h"
#include "drawing/pagedrawing.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/fontsystem.h"
#include "platform/gdi/surface.h"

namespace {

using namespace qv;

// Distance between stave lines in logical units, also the size handed to the font building.
// BM_PdfPage halves it for heads between lines, so an even value keeps the steps whole: 40 / 2 =
// 20.
constexpr int kLineGap = 40;

// The context is drawn through the surface it was made on. Members are destroyed in reverse order,
// so the context, declared last, goes first.
struct Page {
  std::unique_ptr<gdi::Surface> surface;
  std::unique_ptr<gdi::DeviceContext> dc;
};

Page MakePage() {
  // A local static runs its initialiser once per process, so later calls skip the registration.
  // The folder is found from this source file's path, two levels up and then support/fonts.
  static const bool fonts =
      gdi::FontSystem::Instance()
          .AddPrivateFontDir(std::filesystem::path(__FILE__).parent_path().parent_path() /
                             "support/fonts")
          .has_value();
  (void)fonts;
  Page page;
  page.surface = std::move(*gdi::Surface::MakeImage({1600, 1200}, 96));
  page.dc = std::make_unique<gdi::DeviceContext>(*page.surface);
  // 1270 units span 192 pixels, which at 96 dpi is two inches, so a unit is 0.04 mm. By GDI's rule
  // the mode comes first and the window extent before the viewport extent.
  page.dc->SetMapMode(gdi::MM_ISOTROPIC);
  page.dc->SetWindowExt({1270, 1270});
  page.dc->SetViewportExt({192, 192});
  return page;
}

void BM_NoteHeads(benchmark::State& state) {
  Page page = MakePage();
  MusicFonts fonts;
  graphics::win::BuildMusicFonts(fonts, "QVW Symbols", "QV3 Symbols2", kLineGap, 60);
  auto wrapper = graphics::win::make_basedevicecontext(page.dc.get(), fonts.Primary(),
                                                       graphics::OutputDeviceType::Display);
  constexpr int kHeads = 10000;
  for (auto _ : state) {
    for (int i = 0; i < kHeads; ++i) {
      // Heads fill a grid of 100 by 100. The last stands at (9900, 7920), about pixel (1497,
      // 1197), so every origin stays on the 1600 by 1200 surface.
      graphics::win::DrawSymbol(*page.dc, 99, {(i % 100) * 100, (i / 100) * 80}, fonts);
    }
  }
  state.SetItemsProcessed(state.iterations() * kHeads);
}
BENCHMARK(BM_NoteHeads)->Unit(benchmark::kMillisecond);

void BM_Texts(benchmark::State& state) {
  Page page = MakePage();
  // A negative height in GDI asks for the em height: 120 units, about 18 pixels here.
  page.dc->SelectObject(gdi::CreateFontIndirect({.height = -120,
                                                 .weight = gdi::FW_NORMAL,
                                                 .charSet = gdi::DEFAULT_CHARSET,
                                                 .faceName = "Arial"}));
  page.dc->SetBkMode(gdi::TRANSPARENT);
  constexpr int kTexts = 1000;
  for (auto _ : state) {
    for (int i = 0; i < kTexts; ++i) {
      // The number makes each text of a pass different. Building the string is timed with the
      // drawing.
      page.dc->TextOut({(i % 20) * 500, (i / 20) * 160}, "Allegro " + std::to_string(i));
    }
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_Texts)->Unit(benchmark::kMillisecond);

// Ten systems of five stave lines, each with forty stemmed note heads and bar lines, printed at
// 600 dpi into a PDF page (written to nowhere); argument 0 paints shape by shape, 1 in runs.
void BM_PdfPage(benchmark::State& state) {
  (void)MakePage();  // the fonts
  MusicFonts fonts;
  graphics::win::BuildMusicFonts(fonts, "QVW Symbols", "QV3 Symbols2", kLineGap, 60);
  const auto stavePen = gdi::CreatePen(gdi::PS_SOLID, 5, gdi::Rgb(0, 0, 0));
  // Width 0 is by GDI's convention one device pixel, whatever the mapping.
  const auto stemPen = gdi::CreatePen(gdi::PS_SOLID, 0, gdi::Rgb(0, 0, 0));
  const auto barBrush = gdi::CreateSolidBrush(gdi::Rgb(0, 0, 0));
  constexpr int kSystems = 10;
  constexpr int kHeads = 40;
  for (auto _ : state) {
    // 5100 by 6600 pixels at 600 dpi is 8.5 by 11 inches, and the 10795 by 13970 given to the
    // mapping is the same page at 1270 units to the inch. Making and finishing the PDF fall within
    // the timing.
    auto surface = std::move(*gdi::Surface::MakePdf("/dev/null", {5100, 6600}, 600));
    surface->Pending().SetHoldBack(state.range(0) != 0);
    {
      // The inner block ends the context's life before the page is shown and the surface finished.
      gdi::DeviceContext dc(*surface);
      graphics::win::SetupPrinterMapping(dc, {10795, 13970});
      dc.SetBkMode(gdi::TRANSPARENT);
      dc.SetTextAlign(gdi::TA_BASELINE);
      dc.SelectObject(fonts.Primary());
      for (int system = 0; system < kSystems; ++system) {
        const int middle = 1000 + system * 1200;
        dc.SelectObject(stavePen);
        for (int line = -2; line <= 2; ++line) {
          dc.MoveTo({600, middle + line * kLineGap});
          dc.LineTo({10200, middle + line * kLineGap});
        }
        for (int i = 0; i < kHeads; ++i) {
          const int x = 800 + i * 230;
          // The factor runs from -4 to 4 in half gaps, so heads stay between the outer stave
          // lines: i = 1 gives 3 and an offset of 60, i = 2 gives 1 and 20. As 7 and 9 share no
          // factor, nine heads in a row take nine different heights.
          const int y = middle + ((i * 7) % 9 - 4) * kLineGap / 2;
          graphics::win::DrawSymbol(dc, 99, {x, y}, fonts);
          dc.SelectObject(stemPen);
          dc.MoveTo({x + 50, y});
          dc.LineTo({x + 50, y - 3 * kLineGap});
          if (i % 4 == 3) {
            // Without a pen the bar is only filled, with no outline. The stem pen is selected anew
            // for each head because this one replaces it.
            dc.SelectObject(gdi::GetStockObject(gdi::NULL_PEN));
            dc.SelectObject(barBrush);
            dc.Rectangle({x + 150, middle - 2 * kLineGap, x + 160, middle + 2 * kLineGap});
          }
        }
      }
    }
    cairo_show_page(surface->Cairo());
    surface->Finish();
  }
  // Items are pages, each of 50 stave lines, 400 heads, 400 stems and 100 bars.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PdfPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
