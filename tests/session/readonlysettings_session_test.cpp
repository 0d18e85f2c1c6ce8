// Session: a read-only settings file is read and used (no first-run questions again), the user
// is told once that nothing will be saved, and the file is as it was after the program ends.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

class ReadOnlySettingsSession : public SessionTest {};

namespace fs = std::filesystem;

TEST_F(ReadOnlySettingsSession, AReadOnlySettingsFileIsUsedAndLeftAsItWas) {
  const fs::path settings = session.Home() / "settings.toml";
  const std::string text = "[Configure]\nVersionNumberOfLastRun = '4.0.192.0'\n";
  std::ofstream(settings, std::ios::binary) << text;
  fs::permissions(settings, fs::perms{0444});

  for (const char* start : {"first start", "second start"}) {
    SCOPED_TRACE(start);
    const std::size_t answeredBefore = session.Answered().size();
    ASSERT_TRUE(StartUntilPainted({"--config", settings.string()})) << session.Where();
    const auto answered = std::span(session.Answered()).subspan(answeredBefore);
    ASSERT_EQ(answered.size(), 1u) << "the first start's questions again, or no word of it";
    EXPECT_EQ(answered[0].title, "Quavermint Solo");
    // The box comes before the log is set up; its text goes to standard output.
    EXPECT_NE(ReadFileBytes(session.Home() / "stdout.txt")
                  .find("The settings file " + settings.string() + " is read-only"),
              std::string::npos);
    const auto code = QuitByMenu();
    ASSERT_TRUE(code) << session.Where();
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(ReadFileBytes(settings), text);
  }
}

}  // namespace
}  // namespace qv::test
