#include "qvcore/view/trackersongend.h"

#include <gtest/gtest.h>

#include <map>

#include "qvcore/model/undomanager.h"
#include "support/fakecontext.h"
#include "support/fakesong.h"
#include "support/recordingnotifier.h"

namespace qv::test {
namespace {

// Two songs whose ends the test sets; the end is looked up only when the kept one cannot
// answer.
class TrackerSongEndTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeSong> Song() { return FakeSong::Make(&context, &notifier, &undoManager); }

  RecordingNotifier notifier;
  FakeContext context;
  UndoManager undoManager{&context};
  std::map<const ISong*, Tick> ends;
  int lookups = 0;
  TrackerSongEnd end{[this](const ISong& song) {
    ++lookups;
    return ends.at(&song);
  }};
};

TEST_F(TrackerSongEndTest, TheEndIsKeptForOneSongAndLookedUpForAnother) {
  auto shortSong = Song();
  const auto longSong = Song();
  ends[shortSong.get()] = 16 * 960;
  ends[longSong.get()] = 90 * 960;
  EXPECT_TRUE(end.Shows(shortSong, 960));
  EXPECT_TRUE(end.Shows(shortSong, 1920));
  EXPECT_EQ(lookups, 1);
  EXPECT_FALSE(end.Shows(shortSong, 20 * 960));
  // A file opened since: its own end, though the last play's end was never forgotten.
  EXPECT_TRUE(end.Shows(longSong, 74 * 960));
  EXPECT_FALSE(end.Shows(longSong, 91 * 960));
  // A song gone is never taken for the one shown now.
  shortSong.reset();
  EXPECT_FALSE(end.Shows(nullptr, 0));
}

// The song grew after a tick came past the end of the last play: the tracker goes on.
TEST_F(TrackerSongEndTest, ATickPastTheEndKeptLooksTheEndUpAgain) {
  const auto song = Song();
  ends[song.get()] = 16 * 960;
  EXPECT_FALSE(end.Shows(song, 17 * 960));
  ends[song.get()] = 40 * 960;
  EXPECT_TRUE(end.Shows(song, 17 * 960));
  EXPECT_TRUE(end.Shows(song, 30 * 960));
  const int before = lookups;
  end.Forget();
  EXPECT_TRUE(end.Shows(song, 960));
  EXPECT_EQ(lookups, before + 1);
}

}  // namespace
}  // namespace qv::test
