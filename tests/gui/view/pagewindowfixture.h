#pragma once
// The two-page song shown in a page window inside a frame, with a queue standing in for the
// window thread's dispatcher.

#include <cairo.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <cstdint>
#include <memory>

#include "gui/view/pagewindow.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/xoroverlay.h"
#include "qvcore/context/statefactory.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/frame/useractionguard.h"
#include "support/queuedispatcher.h"
#include "support/systempagessong.h"

namespace qv::test {

class PageWindowTest : public SystemPages {
 protected:
  static constexpr int kClientWidth = 1000;
  static constexpr int kClientHeight = 700;

  void SetUp() override {
    SystemPages::SetUp();
    context.marginColour = MakeColorRef(200, 220, 255);
    context.pageColour = MakeColorRef(255, 255, 240);
    context.highlightColour = MakeColorRef(0, 0, 255);
    context.ticksPerDivision = 240;
    context.stateFactory = &states;
    pages.GotoPage(Device::Display, 1);
    context.currentPage = 1;
    frame = new wxFrame(nullptr, wxID_ANY, "page window test");
    window = new PageWindow(frame, &context, &constructor, &dispatcher,
                            [this](std::string_view action, const std::function<void()>& step) {
                              return guard.Run(action, step);
                            });
    context.pageWindow = window;
    frame->SetClientSize(kClientWidth, kClientHeight);
    window->SetSize(frame->GetClientSize());
    frame->Show();
    list.SetNeedsRebuild(true);
    window->Invalidate(true);
    window->UpdateBackingStore();
  }
  void TearDown() override {
    context.pageWindow = nullptr;
    context.stateFactory = nullptr;
    frame->Destroy();
    wxTheApp->ProcessIdle();
  }

  // 0x00RRGGBB of a pixel of the backing store.
  std::uint32_t StorePixel(int x, int y) const {
    cairo_surface_t* image = cairo_get_target(window->GetBackingStore()->Cairo());
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFFu;
  }
  static bool IsDark(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) < 128 && ((rgb >> 8) & 0xFF) < 128 && (rgb & 0xFF) < 128;
  }

  // A page point in client pixels, through the window's own mapping.
  geom::Point<int> ToDevice(geom::Point<int> page) {
    gdi::DeviceContext* dc = window->GetDC();
    const auto device = dc->LPtoDP(page);
    window->ReleaseDC(dc);
    return device;
  }

  // The page as the paint shows it: the backing store with the overlay over it.
  std::unique_ptr<gdi::Surface> Painted() const {
    const gdi::Surface& store = *window->GetBackingStore();
    auto shown = gdi::Surface::MakeImage(store.PixelSize(), window->Dpi());
    EXPECT_TRUE(shown.has_value());
    cairo_set_source_surface((*shown)->Cairo(), cairo_get_target(store.Cairo()), 0, 0);
    cairo_paint((*shown)->Cairo());
    window->GetOverlay().Paint(**shown);
    return std::move(*shown);
  }

  // Runs the window's pending events.
  static void Pump() {
    for (int i = 0; i < 5; ++i) wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }

  // A client point in page units.
  geom::Point<int> ToPage(geom::Point<int> device) {
    gdi::DeviceContext* dc = window->GetDC();
    const auto page = dc->DPtoLP(device);
    window->ReleaseDC(dc);
    return page;
  }

  StateFactory states;
  RecordingMessageBox messageBox;
  UserActionGuard guard{&context, &messageBox, nullptr};
  wxFrame* frame = nullptr;
  PageWindow* window = nullptr;
  QueueDispatcher dispatcher;
};

}  // namespace qv::test
