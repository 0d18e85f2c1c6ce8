// Session: a MIDI file played on the built-in synthesizer: the tracker moves over the page
// while it plays, Stop stops it, and nothing plays on afterwards.
#include <thread>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

constexpr int kChannelTolerance = 48;

TEST_F(SessionTest, PlayingMovesTheTrackerAndStopStopsIt) {
  const auto song = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  const auto page = StartUntilPainted({song.string()});
  ASSERT_TRUE(page) << session.Where();
  const auto grab = [this, &page] { return session.Display().Grab(*page); };
  const Image still = grab();

  session.Step("play (Ctrl+L)");
  const std::size_t mark = session.LogMark();
  session.Keys("ctrl+l");
  if (const auto waiting = NotBuiltYet(mark)) GTEST_SKIP() << "waits for: " << *waiting;
  ASSERT_TRUE(session.WaitUntil(
      [&] { return Compare(grab(), still, kChannelTolerance).differing > 0; }, 10s))
      << "no tracker appeared\n"
      << session.Where();
  const Image playing = grab();
  std::this_thread::sleep_for(1s);
  EXPECT_GT(Compare(grab(), playing, kChannelTolerance).differing, 0u)
      << "the tracker did not move";

  session.Step("stop (Ctrl+L again)");
  session.Keys("ctrl+l");
  std::this_thread::sleep_for(500ms);
  const Image stopped = grab();
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(Compare(grab(), stopped, kChannelTolerance).differing, 0u)
      << "the tracker moves on after Stop";
  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace qv::test
