// Drawing throughput on an image surface: music note heads through the page symbol drawing
// and texts through Pango, both at a page mapping.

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

constexpr int kLineGap = 40;

struct Page {
  std::unique_ptr<gdi::Surface> surface;
  std::unique_ptr<gdi::DeviceContext> dc;
};

Page MakePage() {
  static const bool fonts =
      gdi::FontSystem::Instance()
          .AddPrivateFontDir(std::filesystem::path(__FILE__).parent_path().parent_path() /
                             "support/fonts")
          .has_value();
  (void)fonts;
  Page page;
  page.surface = std::move(*gdi::Surface::MakeImage({1600, 1200}, 96));
  page.dc = std::make_unique<gdi::DeviceContext>(*page.surface);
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
      graphics::win::DrawSymbol(*page.dc, 99, {(i % 100) * 100, (i / 100) * 80}, fonts);
    }
  }
  state.SetItemsProcessed(state.iterations() * kHeads);
}
BENCHMARK(BM_NoteHeads)->Unit(benchmark::kMillisecond);

void BM_Texts(benchmark::State& state) {
  Page page = MakePage();
  page.dc->SelectObject(gdi::CreateFontIndirect({.height = -120,
                                                 .weight = gdi::FW_NORMAL,
                                                 .charSet = gdi::DEFAULT_CHARSET,
                                                 .faceName = "Arial"}));
  page.dc->SetBkMode(gdi::TRANSPARENT);
  constexpr int kTexts = 1000;
  for (auto _ : state) {
    for (int i = 0; i < kTexts; ++i) {
      page.dc->TextOut({(i % 20) * 500, (i / 20) * 160}, "Allegro " + std::to_string(i));
    }
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_Texts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
