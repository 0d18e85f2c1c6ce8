// Session: a file whose name is not valid UTF-8 opens, its recent-files entry reads as a name
// (its bytes taken as Windows-1252), and no toolkit complaint comes up at that start or the next.
#include <filesystem>
#include <span>
#include <string>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

class UndecodableNameSession : public SessionTest {};

namespace fs = std::filesystem;

TEST_F(UndecodableNameSession, AFileNameThatIsNotUtf8GetsAReadableRecentEntryAndNoComplaint) {
  const fs::path song = session.Home() / "caf\xe9.mid";
  fs::copy_file(TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid", song);

  const std::string label = "recent file 1: " + (session.Home() / "caf\xc3\xa9.mid").string();
  for (const bool withFile : {true, false}) {
    SCOPED_TRACE(withFile ? "first start, with the file" : "next start");
    const std::vector<std::string> arguments =
        withFile ? std::vector<std::string>{song.string()} : std::vector<std::string>{};
    const std::size_t answeredBefore = session.Answered().size();
    ASSERT_TRUE(StartUntilPainted(arguments)) << session.Where();
    EXPECT_TRUE(session.WaitForLog(std::regex(label), 10s)) << session.Where();
    for (const auto& dialog : std::span(session.Answered()).subspan(answeredBefore))
      EXPECT_EQ(dialog.title, "Quavermint Solo") << "a complaint came up: " << dialog.text;
    const auto code = QuitByMenu();
    ASSERT_TRUE(code) << session.Where();
    EXPECT_EQ(*code, 0);
  }
}

}  // namespace
}  // namespace qv::test
