// Session: a configuration file named on the command line that does not exist stops the start
// with the ownerless "Missing Config" box; once it is answered the program ends with code 1
// and has written nothing.
#include <filesystem>
#include <set>
#include <string>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The files under the folder, as paths relative to it.
std::set<std::string> FilesUnder(const fs::path& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
  }
  return files;
}

TEST_F(SessionTest, AMissingConfigFileIsReportedInABoxAndNothingIsWritten) {
  const fs::path missing = "/no/such/file";
  ASSERT_FALSE(fs::exists(missing));
  session.Step("start with a configuration file that does not exist");
  session.Start({"--config", missing.string()});

  session.Step("answer the Missing Config box");
  const auto box = session.AnswerDialog("Return");
  ASSERT_TRUE(box) << session.Where();
  EXPECT_EQ(box->title, "Missing Config");
  const auto main = session.MainWindow();
  EXPECT_FALSE(main) << "a main window came up: " << main->title;

  session.Step("wait for the program to end");
  const auto code = session.WaitForExit();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 1);
  EXPECT_NE(ReadFileBytes(session.Home() / "stderr.txt")
                .find("Missing Config: Configuration file not found: /no/such/file"),
            std::string::npos);
  // Only what the session itself made for the start: no settings, no log, no other file.
  EXPECT_EQ(FilesUnder(session.Home()),
            (std::set<std::string>{".asoundrc", "stderr.txt", "stdout.txt"}));
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace qv::test
