/*
 * Toggles bars and palettes, selects tools and reads back check marks, comparing the fake host,
 * the configuration and the notifier after each step. A toggle goes to the host and to a
 * configuration key, and the two kinds differ in what follows: a bar causes a new layout, a
 * palette an important-change notice. Check marks are computed from the current state when asked
 * for.
 */
#include "qvcore/frame/framevisibility.h"

#include <gtest/gtest.h>

#include "framefixture.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/ipalette.h"

namespace qv::test {
namespace {

class NamedPalette final : public IPalette {
 public:
  explicit NamedPalette(std::string caption) : caption_(std::move(caption)) {}
  [[nodiscard]] std::string GetCaption() const override { return caption_; }

 private:
  std::string caption_;
};

class FrameVisibilityTest : public FrameFixture {
 protected:
  // Counts all matching notices since the last ClearRecords, so a test that wants the number for
  // one step must clear first.
  std::size_t ImportantChanges() const {
    return std::ranges::count(notifier.topics,
                              std::pair<std::string, std::string>{"Config.ImportantChange", ""});
  }
  // A state with no check value reads as false, so false can mean either unchecked or not
  // checkable.
  bool Checked(int command) const {
    CommandState state;
    visibility.CECheck(command, state);
    return state.checked.value_or(false);
  }

  // The callbacks read the fixture's members when they are called, so a test may change
  // currentToolId after construction.
  FrameVisibility visibility{&context, &notifier, &host, [this] { return currentToolId; },
                             [this] { playModel.RequestStop(); }};
};

TEST_F(FrameVisibilityTest, BarToggleWritesItsKeyAndLaysOutWithoutSavingAtOnce) {
  host.visibleBars = {FrameBar::ToolBar};
  visibility.ToggleBar(FrameBar::ToolBar);
  EXPECT_FALSE(host.IsBarVisible(FrameBar::ToolBar));
  // The default passed is the opposite of the expected value, so the check fails if the key was
  // never written.
  EXPECT_FALSE(config->GetBool("Layout.ToolBar.Visible", true));
  visibility.ToggleBar(FrameBar::ToolBar);
  EXPECT_TRUE(host.IsBarVisible(FrameBar::ToolBar));
  EXPECT_TRUE(config->GetBool("Layout.ToolBar.Visible", false));
  EXPECT_EQ(host.layouts, 2);
  EXPECT_EQ(ImportantChanges(), 0U);
}

TEST_F(FrameVisibilityTest, AMissingBarDoesNothingAndHidingThePlayerAsksTheTransportToStop) {
  host.bars.erase(FrameBar::Ruler);
  visibility.ToggleBar(FrameBar::Ruler);
  // The default comes back, which shows that toggling an absent bar writes no key.
  EXPECT_EQ(config->GetString("Layout.Ruler.Visible", std::string("unset")), "unset");
  EXPECT_EQ(host.layouts, 0);

  host.visibleBars = {FrameBar::Player};
  playModel.playing = true;
  visibility.ToggleBar(FrameBar::Player);
  EXPECT_EQ(playModel.stopRequests, 1);
  EXPECT_FALSE(host.IsBarVisible(FrameBar::Player));
  visibility.ToggleBar(FrameBar::Player);
  // Showing the player again asks for no further stop, so the count stays at 1.
  EXPECT_EQ(playModel.stopRequests, 1);
}

TEST_F(FrameVisibilityTest, PaletteToggleWritesItsKeyAndHasTheFileSavedAtOnce) {
  for (const PaletteRow& palette : Palettes()) {
    SCOPED_TRACE(palette.caption);
    // Clears the earlier palettes' notices, so that the count of 1 below belongs to this toggle
    // alone.
    notifier.ClearRecords();
    visibility.TogglePalette(palette.palette);
    EXPECT_TRUE(host.IsPaletteVisible(palette.palette));
    EXPECT_TRUE(config->GetBool(std::string(palette.key), false));
    EXPECT_EQ(ImportantChanges(), 1U);
    EXPECT_TRUE(Checked(palette.command));
    visibility.TogglePalette(palette.palette);
    EXPECT_FALSE(config->GetBool(std::string(palette.key), true));
    EXPECT_FALSE(Checked(palette.command));
  }
  EXPECT_EQ(Palettes().size(), 14U);
}

TEST_F(FrameVisibilityTest, ToolCommandsSelectTheirToolAndCheckOnlyTheCurrentOne) {
  for (const ToolRow& tool : Tools()) visibility.SelectTool(tool.command);
  // One entry per selection, in the order of the tool table; the tool ids themselves do not rise
  // in that order.
  EXPECT_EQ(context.selectedTools, (std::vector<int>{1, 2, 10, 4, 6, 8, 13, 14, 12}));
  currentToolId = kZoomInToolId;
  EXPECT_TRUE(Checked(cmd::ZoomIn));
  for (const ToolRow& tool : Tools()) {
    if (tool.command != 512) {
      EXPECT_FALSE(Checked(tool.command)) << tool.command;
    }
  }
}

// The ruler loses its check once the bar is gone, although visibleBars still lists it. The
// auto-repeat check comes from the control flags, not from the host.
TEST_F(FrameVisibilityTest, BarAndAutoRepeatChecks) {
  host.visibleBars = {FrameBar::Ruler};
  EXPECT_FALSE(Checked(cmd::ShowPlayer));
  EXPECT_TRUE(Checked(cmd::ShowRuler));
  host.bars.erase(FrameBar::Ruler);
  EXPECT_FALSE(Checked(cmd::ShowRuler));
  EXPECT_FALSE(Checked(kAutoRepeatCommand));
  flags.SetPlayAutoRepeat(true);
  EXPECT_TRUE(Checked(kAutoRepeatCommand));
}

// Three calls give two notices: setting the same palette again is silent, and null is announced
// with an empty caption. Ending on null also leaves no pointer to the local palette in visibility,
// which outlives it.
TEST_F(FrameVisibilityTest, CurrentPaletteIsAnnouncedOncePerChange) {
  NamedPalette notes("Notes");
  visibility.SetCurrentPalette(&notes);
  visibility.SetCurrentPalette(&notes);
  visibility.SetCurrentPalette(nullptr);
  EXPECT_EQ(visibility.GetCurrentPalette(), nullptr);
  EXPECT_EQ(notifier.topics,
            (std::vector<std::pair<std::string, std::string>>{{"QVBaseWnd.CurrentPalette", "Notes"},
                                                              {"QVBaseWnd.CurrentPalette", ""}}));
}

}  // namespace
}  // namespace qv::test
