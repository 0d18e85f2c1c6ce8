#include <gtest/gtest.h>
#include <wx/frame.h>

#include <vector>

#include "gui/palettes/playbar.h"

namespace qv::test {
namespace {

class PlayBarScrollEnd : public ::testing::Test {
 protected:
  PlayBarScrollEnd() {
    bar = new gui::PlayBar(frame, {[](Tick) {}, [this](Tick tick) { plays.push_back(tick); }});
    bar->RefreshRange(9600, 0);
  }
  ~PlayBarScrollEnd() override { frame->Destroy(); }

  void Scroll(wxEventType type, int position) {
    bar->SetThumbPosition(position);
    wxScrollEvent event(type, gui::PlayBar::kId, position, wxHORIZONTAL);
    event.SetEventObject(bar);
    bar->ProcessWindowEvent(event);
  }

  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bar");
  gui::PlayBar* bar = nullptr;
  std::vector<Tick> plays;
};

TEST_F(PlayBarScrollEnd, EveryEndOfScrollingPlaysFromTheNewPositionOnce) {
  // A line step by key, wheel or arrow ends with the toolkit's scroll-changed report.
  Scroll(wxEVT_SCROLL_LINEDOWN, 10);
  EXPECT_TRUE(plays.empty()) << "a step alone only moves the readout";
  Scroll(wxEVT_SCROLL_CHANGED, 10);
  ASSERT_EQ(plays.size(), 1U);
  EXPECT_EQ(plays[0], 10 * bar->GetDivisor());

  // A released thumb may be reported again as changed: one play.
  Scroll(wxEVT_SCROLL_THUMBTRACK, 40);
  Scroll(wxEVT_SCROLL_THUMBRELEASE, 40);
  Scroll(wxEVT_SCROLL_CHANGED, 40);
  EXPECT_EQ(plays.size(), 2U);
  EXPECT_FALSE(bar->IsUserHolding());

  Scroll(wxEVT_SCROLL_PAGEUP, 20);
  Scroll(wxEVT_SCROLL_CHANGED, 20);
  EXPECT_EQ(plays.size(), 3U);
}

}  // namespace
}  // namespace qv::test
