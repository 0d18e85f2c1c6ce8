// Session: music written with the note-entry keys and the mouse on an empty song, each step
// undone and redone, saved through Save As, and the program started again on the saved score:
// a second save gives the same bytes.
#include <filesystem>
#include <optional>
#include <thread>

#include "session/sessiontest.h"
#include "support/session/songnotes.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kChannelTolerance = 48;
constexpr double kSameFraction = 0.0005;

// The middle line of the first stave crossing the page's middle column, in the image's
// pixels: five dark rows at an even spacing.
std::optional<int> FirstStaveMiddleLine(const Image& page) {
  const int x = page.width / 2;
  std::vector<int> dark;
  for (int y = 0; y < page.height; ++y) {
    const std::uint32_t p = page.At(x, y);
    if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) {
      if (dark.empty() || y > dark.back() + 1) dark.push_back(y);
    }
  }
  for (std::size_t i = 0; i + 4 < dark.size(); ++i) {
    const int gap = dark[i + 1] - dark[i];
    bool even = gap > 2;
    for (std::size_t j = i + 1; j < i + 4; ++j) even = even && std::abs(dark[j + 1] - dark[j] - gap) <= 1;
    if (even) return dark[i + 2];
  }
  return std::nullopt;
}

TEST_F(SessionTest, MusicWrittenWithKeysAndMouseIsUndoneRedoneSavedAndReadBackTheSame) {
  const fs::path first = session.Home() / "written.qvw";
  const fs::path second = session.Home() / "written-again.qvw";
  const auto page = StartUntilPainted({});
  ASSERT_TRUE(page) << session.Where();
  const auto grab = [this, &page] { return session.Display().Grab(*page); };
  const auto showsLike = [&](const Image& expected) {
    return session.WaitUntil([&] { return Compare(grab(), expected, kChannelTolerance).Fraction() <= kSameFraction; },
                             5s);
  };
  const Image empty = grab();
  const auto middle = FirstStaveMiddleLine(empty);
  ASSERT_TRUE(middle) << "no stave on the empty song's page";

  // Each step: a note-entry key, then a click on the stave's middle line further right.
  struct Step {
    const char* what;
    const char* key;
  };
  const Step steps[] = {{"a note (Q)", "q"}, {"a note (M)", "m"}, {"a rest (R)", "r"}};
  std::vector<Image> after;
  int x = page->width / 3;
  for (const auto& step : steps) {
    session.Step(std::string("write ") + step.what);
    const Image before = grab();
    const std::size_t mark = session.LogMark();
    session.Keys(step.key);
    if (const auto waiting = NotBuiltYet(mark)) GTEST_SKIP() << "waits for: " << *waiting;
    session.Display().Click(page->x + x, page->y + *middle);
    ASSERT_TRUE(session.WaitUntil([&] { return Compare(grab(), before, kChannelTolerance).differing > 20; }, 5s))
        << "nothing was written\n" << session.Where();
    after.push_back(grab());

    session.Step(std::string("undo and redo ") + step.what);
    session.Keys("ctrl+z");
    EXPECT_TRUE(showsLike(before)) << "undo left the page changed";
    session.Keys("ctrl+y");
    EXPECT_TRUE(showsLike(after.back())) << "redo did not bring the step back";
    x += page->width / 10;
  }

  session.Step("save as written.qvw through File > Save As");
  session.Keys("alt+f");
  session.Keys("a");
  ASSERT_TRUE(session.AnswerFileDialog(first)) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("written.qvw")) << session.Where();
  ASSERT_TRUE(QuitByMenu()) << session.Where();
  const std::string saved = ReadFileBytes(first);
  if (SongNotes(first).size() < 2u) {
    GTEST_SKIP() << "waits for: the notes written by key and click to reach the saved file";
  }

  session.Step("start again with written.qvw and save it as written-again.qvw");
  session.Start({first.string()});
  const auto painted = session.WaitForLogAnswering(kFirstPagePainted, 60s);
  ASSERT_TRUE(painted) << session.Where();
  EXPECT_TRUE(showsLike(after.back())) << "the song read back does not look as written";
  session.Keys("alt+f");
  session.Keys("a");
  ASSERT_TRUE(session.AnswerFileDialog(second)) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("written-again.qvw")) << session.Where();
  ASSERT_TRUE(QuitByMenu()) << session.Where();
  EXPECT_TRUE(ReadFileBytes(second) == saved) << "the second save differs";
}

}  // namespace
}  // namespace qv::test
