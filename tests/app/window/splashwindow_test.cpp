// The splash window on its own: centred at its size, and gone by its own timer.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/weakref.h>

#include <chrono>
#include <thread>

#include "app/qvtitlewindow.h"

namespace qv {
namespace {

TEST(SplashWindow, ShowsCentredAndClosesOnItsOwn) {
  static char name[] = "quavermint";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  wxApp::SetInstance(new wxApp);
  ASSERT_TRUE(wxEntryStart(argc, argv)) << "no X display: run under xvfb-run";
  wxWeakRef<QVTitleWindow> splash(new QVTitleWindow(1280, 1024));
  EXPECT_TRUE(splash->IsShown());
  EXPECT_EQ(splash->GetSize(), wxSize(QVTitleWindow::kWidth, QVTitleWindow::kHeight));
  const wxPoint at = splash->GetPosition();
  EXPECT_EQ(at, wxPoint((1280 - QVTitleWindow::kWidth) / 2, (1024 - QVTitleWindow::kHeight) / 2));
  // Its timer closes it; the limit only keeps a broken timer from hanging the test.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (splash && std::chrono::steady_clock::now() < limit) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(splash) << "the splash stays up";
  if (splash) splash->Destroy();
  wxEntryCleanup();
}

}  // namespace
}  // namespace qv
