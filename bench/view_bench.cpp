// The score view's costs on the largest test MIDI file, in a real page window under an X
// display (run under xvfb-run): a full repaint of the densest page at 100% and 200% zoom, the
// play tracker's update for one tick, and turning through every page of the file, each page
// scrolled through by page-downs.

#include <benchmark/benchmark.h>
#include <fmt/core.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/view/pagewindow.h"
#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/layout/rulerconstructor.h"
#include "qvcore/model/isong.h"
#include "support/printedscore.h"
#include "support/queuedispatcher.h"

namespace {

namespace fs = std::filesystem;
using Device = qv::graphics::OutputDeviceType;

fs::path LargestTestFile() {
  return qv::test::TestDataDir() / "midi" / "tonejs-midi" / "bartok" /
         "concerto_for_orchestra_1.mid";
}

// The file read into a real context, shown in a page window of 1280 x 960 pixels.
class ShownScore {
 public:
  ShownScore() {
    if (const auto refused = score_.Read(LargestTestFile())) throw std::runtime_error(*refused);
    // The screen colours, as start-up reads them.
    score_.Context().LoadColours();
    frame_ = new wxFrame(nullptr, wxID_ANY, "view bench");
    frame_->SetClientSize(1280, 960);
    window_ = new qv::PageWindow(frame_, &score_.Context(), &rulers_, &dispatcher_,
                                 [](std::string_view, const std::function<void()>& step) {
                                   step();
                                   return true;
                                 });
    window_->SetSize(frame_->GetClientSize());
    score_.Context().SetPageWindow(window_);
    frame_->Show();
    // The page that holds the song's last tick, as the print job counts.
    const qv::Tick last = std::max<qv::Tick>(score_.Context().GetSong()->GetEndOfSongTick() - 1, 0);
    pageCount_ =
        std::max(score_.Context().GetPageDetails().LastPageForTick(Device::Display, last), 1);
    ShowPage(1);
  }

  void ShowPage(int page) {
    auto& context = score_.Context();
    context.GetPageDetails().GotoPage(Device::Display, page);
    context.SetCurrentPage(page);
    context.GetDisplayList().SetNeedsRebuild(true);
    window_->ScrollToTop();
    Repaint();
  }
  // The page with the most display objects.
  int DensestPage() {
    if (densest_ > 0) return densest_;
    std::size_t most = 0;
    for (int page = 1; page <= pageCount_; ++page) {
      ShowPage(page);
      const std::size_t count = score_.Context().GetDisplayList().GetObjectCount();
      if (count > most) {
        most = count;
        densest_ = page;
      }
    }
    densestObjects_ = most;
    return densest_;
  }
  void Repaint() {
    window_->Invalidate(true);
    window_->UpdateBackingStore();
  }

  qv::PageWindow& Window() { return *window_; }
  qv::QVContext& Context() { return score_.Context(); }
  qv::test::QueueDispatcher& Dispatcher() { return dispatcher_; }
  [[nodiscard]] int PageCount() const { return pageCount_; }
  [[nodiscard]] std::size_t DensestObjects() const { return densestObjects_; }

 private:
  qv::test::PrintedScore score_;
  qv::RulerConstructor rulers_;
  qv::test::QueueDispatcher dispatcher_;
  wxFrame* frame_ = nullptr;
  qv::PageWindow* window_ = nullptr;
  int pageCount_ = 0;
  int densest_ = 0;
  std::size_t densestObjects_ = 0;
};

ShownScore& Shown() {
  static ShownScore shown;
  return shown;
}

void BM_FullRepaintOfTheDensestPage(benchmark::State& state) {
  auto& shown = Shown();
  shown.ShowPage(shown.DensestPage());
  shown.Context().SetZoomScale(static_cast<double>(state.range(0)) / 100.0, 1);
  shown.Repaint();
  for (auto _ : state) shown.Repaint();
  state.counters["page"] = shown.DensestPage();
  state.counters["objects"] = static_cast<double>(shown.DensestObjects());
  shown.Context().SetZoomScale(1.0, 1);
}
BENCHMARK(BM_FullRepaintOfTheDensestPage)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_RebuildAndRepaintOfTheDensestPage(benchmark::State& state) {
  auto& shown = Shown();
  shown.ShowPage(shown.DensestPage());
  for (auto _ : state) {
    shown.Context().GetDisplayList().SetNeedsRebuild(true);
    shown.Repaint();
  }
}
BENCHMARK(BM_RebuildAndRepaintOfTheDensestPage)->Unit(benchmark::kMillisecond);

// One "Play.Tick" from delivery to the tracker's new line, ticks a division apart.
void BM_TrackerUpdatePerTick(benchmark::State& state) {
  auto& shown = Shown();
  shown.ShowPage(shown.DensestPage());
  const auto range = shown.Context().GetPageDetails().GetPage(shown.DensestPage());
  const qv::Tick span = std::max<qv::Tick>(range.endTick - range.startTick, 1);
  qv::Tick offset = 0;
  int scrolls = 0;
  for (auto _ : state) {
    const int before = shown.Window().GetScroller().Y().position;
    shown.Context().GetNotifier()->Notify("Play.Tick", std::to_string(range.startTick + offset));
    shown.Dispatcher().RunPending();
    scrolls += shown.Window().GetScroller().Y().position != before ? 1 : 0;
    offset = (offset + 60) % span;
  }
  state.counters["scrolls"] = scrolls;
}
BENCHMARK(BM_TrackerUpdatePerTick)->Unit(benchmark::kMicrosecond);

// Every page of the file, each scrolled through to its bottom, then the next page.
void BM_ScrollThroughEveryPage(benchmark::State& state) {
  auto& shown = Shown();
  std::vector<double> perPage;
  for (auto _ : state) {
    perPage.clear();
    for (int page = 1; page <= shown.PageCount(); ++page) {
      const auto started = std::chrono::steady_clock::now();
      shown.ShowPage(page);
      while (shown.Window().PageDown()) shown.Window().UpdateBackingStore();
      perPage.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
              .count());
    }
  }
  const std::size_t tenth = std::max<std::size_t>(perPage.size() / 10, 1);
  auto mean = [](auto first, auto last) {
    return std::accumulate(first, last, 0.0) / std::max<std::ptrdiff_t>(last - first, 1);
  };
  state.counters["pages"] = shown.PageCount();
  state.counters["first_tenth_ms"] =
      mean(perPage.begin(), perPage.begin() + static_cast<std::ptrdiff_t>(tenth));
  state.counters["last_tenth_ms"] =
      mean(perPage.end() - static_cast<std::ptrdiff_t>(tenth), perPage.end());
  state.counters["slowest_ms"] = *std::ranges::max_element(perPage);
}
BENCHMARK(BM_ScrollThroughEveryPage)->Iterations(1)->Unit(benchmark::kMillisecond);

// --screenshot=FILE [--page=N] [--zoom=PERCENT] [--hold=SECONDS]: shows the page, keeps the
// window up (6 seconds by default, for a grab of the screen) and writes what it shows to FILE.
int Screenshot(const std::string& file, int page, int zoom, int holdSeconds) {
  auto& shown = Shown();
  shown.Context().SetZoomScale(zoom / 100.0, 1);
  shown.ShowPage(std::clamp(page, 1, shown.PageCount()));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(holdSeconds);
  while (std::chrono::steady_clock::now() < until) {
    wxYield();
    wxMilliSleep(20);
  }
  shown.Window().UpdateBackingStore();
  const auto written = shown.Window().GetBackingStore()->WritePng(file);
  fmt::print("page {} of {}: {}\n", page, shown.PageCount(),
             written ? file : written.error().description);
  return written ? 0 : 1;
}

// --rebuilds=COUNT [--page=N]: builds and repaints the page (the densest by default) COUNT
// times and ends, for a profiler: valgrind --tool=callgrind --toggle-collect='*RebuildPage*'.
void RebuildPage(int page, int count) {
  auto& shown = Shown();
  shown.ShowPage(page);
  for (int i = 0; i < count; ++i) shown.ShowPage(page);
}

std::optional<std::string> TakeOption(int& argc, char** argv, const std::string& name) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind(name + "=", 0) != 0) continue;
    std::copy(argv + i + 1, argv + argc, argv + i);
    --argc;
    return argument.substr(name.size() + 1);
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const auto screenshot = TakeOption(argc, argv, "--screenshot");
  const auto page = TakeOption(argc, argv, "--page");
  const auto zoom = TakeOption(argc, argv, "--zoom");
  const auto hold = TakeOption(argc, argv, "--hold");
  const auto rebuilds = TakeOption(argc, argv, "--rebuilds");
  setenv("GSETTINGS_BACKEND", "memory", 0);
  wxApp::SetInstance(new wxApp);
  int wxArgc = 1;
  if (!wxEntryStart(wxArgc, argv)) {
    fmt::print(stderr, "no X display: run under xvfb-run\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  const auto fonts = qv::gdi::FontSystem::Instance().AddPrivateFontDir(qv::test::ShippedFonts());
  if (!fonts) return 1;
  int result = 0;
  if (screenshot) {
    result = Screenshot(*screenshot, page ? std::stoi(*page) : 1, zoom ? std::stoi(*zoom) : 100,
                        hold ? std::stoi(*hold) : 6);
  } else if (rebuilds) {
    RebuildPage(page ? std::stoi(*page) : Shown().DensestPage(), std::stoi(*rebuilds));
  } else {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return result;
}
