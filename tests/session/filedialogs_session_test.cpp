// Session: the file dialogs open where the user's file is, with its name. A bare name typed
// into Open finds a file beside the open song; Save As offers the song's name as a score in
// its folder, so Return alone saves it there; New's template choice starts among the
// templates, so the template's bare name opens it.
#include <filesystem>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

class FileDialogsSession : public SessionTest {};

namespace fs = std::filesystem;

TEST_F(FileDialogsSession, FileDialogsOpenWhereTheSongIsWithItsName) {
  const fs::path scores = session.Home() / "scores";
  fs::create_directories(scores);
  const fs::path source = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  fs::copy_file(source, scores / "first.mid");
  fs::copy_file(source, scores / "second.mid");
  ASSERT_TRUE(StartUntilPainted({(scores / "first.mid").string()})) << session.Where();

  session.Step("open second.mid by its bare name through File > Open (Ctrl+O)");
  session.Keys("ctrl+o");
  ASSERT_TRUE(session.AnswerFileDialog("second.mid")) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("second.mid")) << session.Where();

  session.Step("save as the offered name by Return alone (File > Save As)");
  session.Menu("f", "a");
  ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("second.qvw")) << session.Where();
  EXPECT_TRUE(fs::exists(scores / "second.qvw"));

  session.Step("choose the template qv.qvw by its bare name through File > New (Ctrl+N)");
  const std::size_t mark = session.LogMark();
  session.Keys("ctrl+n");
  const auto chosen = session.AnswerFileDialog("qv.qvw");
  ASSERT_TRUE(chosen) << session.Where();
  EXPECT_EQ(chosen->title, "Choose Template File");
  EXPECT_TRUE(session.WaitForLog(std::regex(R"(qv\.qvw)"), 20s, mark)) << session.Where();
  EXPECT_TRUE(session.WaitUntil([&] {
    const auto main = session.MainWindow();
    return main && !main->title.contains("second");
  })) << session.Where();

  ASSERT_TRUE(QuitByMenu()) << session.Where();
}

}  // namespace
}  // namespace qv::test
