// Session: an opened MIDI file saved as a score through File > Save As, then opened again
// in a new start of the program and saved as another score: the two scores are the same bytes.
#include <filesystem>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

TEST_F(SessionTest, ASongSavedAsAScoreAndOpenedAgainSavesTheSameBytes) {
  const auto song = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  const fs::path first = session.Home() / "first.qvw";
  const fs::path second = session.Home() / "second.qvw";
  ASSERT_TRUE(StartUntilPainted({song.string()})) << session.Where();

  session.Step("save as first.qvw through File > Save As");
  session.Menu("f", "a");
  ASSERT_TRUE(session.AnswerFileDialog(first)) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("first.qvw")) << session.Where();
  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
  const std::string saved = ReadFileBytes(first);
  ASSERT_FALSE(saved.empty()) << "first.qvw was not written";

  session.Step("start again with first.qvw");
  session.Start({first.string()});
  ASSERT_TRUE(session.WaitForLogAnswering(kFirstPagePainted)) << session.Where();
  session.Step("save as second.qvw through File > Save As");
  session.Menu("f", "a");
  ASSERT_TRUE(session.AnswerFileDialog(second)) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("second.qvw")) << session.Where();
  const auto again = QuitByMenu();
  ASSERT_TRUE(again) << session.Where();
  EXPECT_EQ(*again, 0);

  const std::string resaved = ReadFileBytes(second);
  ASSERT_EQ(resaved.size(), saved.size());
  const auto differ = std::mismatch(saved.begin(), saved.end(), resaved.begin());
  EXPECT_TRUE(differ.first == saved.end())
      << "first difference at byte " << (differ.first - saved.begin());
}

}  // namespace
}  // namespace qv::test
