// Session: a MIDI file played on the built-in synthesizer and driven by the player keys and
// the Player menu: pause holds the tracker, resume moves it on, rewind takes it back to where
// the play began, and stop leaves it still.
#include <compare>
#include <optional>
#include <thread>

#include "session/sessiontest.h"
#include "support/session/staveonscreen.h"

namespace qv::test {
namespace {

// The tracker is a thin line; a wider change is something else (a menu not yet repainted).
constexpr int kWidestTracker = 8;

// Where the tracker stands on the page, in reading order: its system's top, then across.
struct TrackerAt {
  int y = 0;
  int x = 0;
  auto operator<=>(const TrackerAt&) const = default;
};

class TransportSession : public SessionTest {
 protected:
  [[nodiscard]] Image Grab() { return session.Display().Grab(page_); }

  // The tracker is all the page shows beyond the still page.
  [[nodiscard]] std::optional<TrackerAt> Tracker() {
    const auto area = ChangedArea(still_, Grab(), kChannelTolerance);
    if (!area || area->width > kWidestTracker) return std::nullopt;
    return TrackerAt{area->y, area->x};
  }

  // Waits until the tracker stands past (or, later false, before) the place.
  bool WaitForTrackerBeyond(TrackerAt place, bool later = true) {
    return session.WaitUntil(
        [&] {
          const auto now = Tracker();
          return now && (later ? *now > place : *now < place);
        },
        10s);
  }

  // Whether the page stays as it is for a second.
  bool HoldsStill() {
    const Image before = SettledGrab(page_);
    std::this_thread::sleep_for(1s);
    return Compare(Grab(), before, kChannelTolerance).differing == 0;
  }

  ScreenRect page_;
  Image still_;
};

TEST_F(TransportSession, PauseResumeRewindAndStopMoveTheTrackerAsTheyShould) {
  const auto song = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  const auto page = StartUntilPainted({song.string()});
  ASSERT_TRUE(page) << session.Where();
  page_ = *page;
  still_ = Grab();

  session.Step("play (Ctrl+L) until the tracker moves");
  session.Keys("ctrl+l");
  ASSERT_TRUE(session.WaitUntil([&] { return Tracker().has_value(); }, ProgramSession::kBusyLimit))
      << "no tracker appeared\n"
      << session.Where();
  const TrackerAt start = *Tracker();
  ASSERT_TRUE(WaitForTrackerBeyond(start)) << "the tracker did not move\n" << session.Where();

  session.Step("pause (Ctrl+U)");
  session.Keys("ctrl+u");
  EXPECT_TRUE(HoldsStill()) << "the tracker moves on while paused";
  const auto paused = Tracker();
  ASSERT_TRUE(paused) << "the tracker went away on pause\n" << session.Where();

  session.Step("resume (Ctrl+U again)");
  session.Keys("ctrl+u");
  ASSERT_TRUE(WaitForTrackerBeyond(*paused)) << "the tracker did not move on after resume\n"
                                             << session.Where();
  std::this_thread::sleep_for(1s);
  const auto beforeRewind = Tracker();
  ASSERT_TRUE(beforeRewind);

  session.Step("rewind (Player > Rewind) while playing");
  session.Menu("l", "w");
  EXPECT_TRUE(WaitForTrackerBeyond(*beforeRewind, false)) << "the tracker did not go back\n"
                                                          << session.Where();
  const auto rewound = Tracker();
  ASSERT_TRUE(rewound);
  EXPECT_EQ(rewound->y, start.y) << "the play did not start again on the first system";

  session.Step("stop (Ctrl+L)");
  session.Keys("ctrl+l");
  EXPECT_TRUE(HoldsStill()) << "the tracker moves on after Stop";

  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace qv::test
