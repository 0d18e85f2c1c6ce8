// Session: a damaged settings file stops the start with a box that names the file, the line and
// the fault (a program started from a desktop menu has no console), and the file is left as
// it was.
#include <filesystem>
#include <fstream>
#include <string>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

class DamagedSettingsSession : public SessionTest {};

namespace fs = std::filesystem;

TEST_F(DamagedSettingsSession, ADamagedSettingsFileIsReportedInABoxAndLeftAsItWas) {
  const fs::path settings = session.Home() / "damaged.toml";
  const std::string damaged = "[Display]\nBarLineThickness = 3\nBarLineThickness = 4\n";
  std::ofstream(settings, std::ios::binary) << damaged;

  session.Step("start with the damaged settings file");
  session.Start({"--config", settings.string()});
  session.Step("answer the box that says why the program did not start");
  const auto box = session.AnswerDialog("Return");
  ASSERT_TRUE(box) << session.Where();
  EXPECT_EQ(box->title, "Quavermint Solo");
  EXPECT_FALSE(session.MainWindow()) << "a main window came up";

  session.Step("wait for the program to end");
  const auto code = session.WaitForExit();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 1);
  EXPECT_NE(ReadFileBytes(session.Home() / "stderr.txt")
                .find("The settings file " + settings.string() + " is damaged at line 3: "),
            std::string::npos)
      << ReadFileBytes(session.Home() / "stderr.txt");
  EXPECT_EQ(ReadFileBytes(settings), damaged);
}

}  // namespace
}  // namespace qv::test
