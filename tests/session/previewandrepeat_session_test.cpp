// Session: the note tool's drawing under the mouse goes when the mouse leaves the page, and a
// short song played with Auto Repeat on starts again at its end.
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "session/sessiontest.h"
#include "support/generatedmidi.h"
#include "support/session/framebuttons.h"
#include "support/session/staveonscreen.h"

namespace qv::test {
namespace {

constexpr int kPreviewSessionNoteTool = 2;
// The tracker is a thin line; a wider change is something else.
constexpr int kRepeatSessionTrackerWidth = 8;

// Both tests set page_ from the painted page's rectangle and then grab still_ before they touch
// the program; Grab reads the first, TrackerX compares against the second.
class PreviewAndRepeatSession : public SessionTest {
 protected:
  [[nodiscard]] Image Grab() { return session.Display().Grab(page_); }

  // The x of the tracker, when it is all the page shows beyond the still page.
  [[nodiscard]] std::optional<int> TrackerX() {
    const auto area = ChangedArea(still_, Grab(), kChannelTolerance);
    // No change at all, or a changed area wider than 8 pixels, counts as no tracker, so callers
    // must expect an empty result and poll again.
    if (!area || area->width > kRepeatSessionTrackerWidth) return std::nullopt;
    return area->x;
  }

  ScreenRect page_;
  Image still_;
};

TEST_F(PreviewAndRepeatSession, TheNotePreviewGoesWhenTheMouseLeavesThePage) {
  const auto page = StartUntilPainted({});
  ASSERT_TRUE(page) << session.Where();
  page_ = *page;
  still_ = Grab();
  const auto stave = FindFirstStave(still_);
  ASSERT_TRUE(stave && stave->barLines.size() >= 3) << session.Where();

  session.Step("choose the note tool and rest the mouse on the second bar");
  const ScreenPoint tool = ToolButtonCentre(page_, kPreviewSessionNoteTool);
  session.Display().Click(tool.x, tool.y);
  // Halfway between the second and third bar lines: lines at 200 and 360 give 280, counted from
  // the page's left edge, hence page_.x is added for the screen.
  const int x = (stave->barLines[1] + stave->barLines[2]) / 2;
  ASSERT_TRUE(session.WaitUntil(
      [&] {
        // The move is repeated on each poll, so one made before the program has taken up the tool
        // is not the only chance.
        session.Display().MoveTo(page_.x + x, page_.y + stave->Middle());
        return Compare(Grab(), still_, kChannelTolerance).differing > 20;
      },
      10s))
      << "no note drawn under the mouse\n"
      << session.Where();

  session.Step("move the mouse off the page, onto the tool bar");
  session.Display().MoveTo(tool.x, tool.y);
  EXPECT_TRUE(session.WaitUntil(
      [&] { return Compare(Grab(), still_, kChannelTolerance).differing == 0; }, 5s))
      << "the note under the mouse stays drawn on the score\n"
      << session.Where();

  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
}

TEST_F(PreviewAndRepeatSession, AutoRepeatPlaysTheSongAgain) {
  const std::filesystem::path song = session.Home() / "two-seconds.mid";
  const auto bytes = QuaverFile(32);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program opens it.
  std::ofstream(song, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const auto page = StartUntilPainted({song.string()});
  ASSERT_TRUE(page) << session.Where();
  page_ = *page;
  still_ = Grab();

  session.Step("Player > Auto Repeat, then play (Ctrl+L)");
  session.Menu("l", "o");
  session.Keys("ctrl+l");
  ASSERT_TRUE(session.WaitUntil([&] { return TrackerX().has_value(); }, ProgramSession::kBusyLimit))
      << "no tracker appeared\n"
      << session.Where();
  int furthest = *TrackerX();

  session.Step("follow the tracker to the end of the song and back to its start");
  // The furthest x only grows, and a fall of more than 40 pixels below it counts as the restart:
  // after 500, an x of 459 ends the wait and 460 does not. A poll without a tracker leaves it
  // unchanged.
  const bool again = session.WaitUntil(
      [&] {
        const auto x = TrackerX();
        if (!x) return false;
        if (*x > furthest) furthest = *x;
        return *x < furthest - 40;
      },
      15s);
  // A failure here does not end the test, so playing is still stopped and the program quit.
  EXPECT_TRUE(again) << "the song did not start again\n" << session.Where();

  session.Step("stop (Ctrl+L)");
  session.Keys("ctrl+l");
  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace qv::test
