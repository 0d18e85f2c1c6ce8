// Session: the guide's recipe for a MIDI file, in the real program. A MIDI file opened, then
// File > Save As with the dialog's first file type (scores) and a name typed ending in .mid:
// the file written is MIDI under that very name. A name ending in .qvjson writes JSON the same
// way; the score kind is never added to a name whose extension names a kind.
#include <filesystem>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class SaveAsKindSession : public SessionTest {};

TEST_F(SaveAsKindSession, ANameEndingInMidWritesAMidiFileOfThatName) {
  const fs::path source = session.Home() / "prelude.mid";
  fs::copy_file(TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid", source);
  ASSERT_TRUE(StartUntilPainted({source.string()})) << session.Where();

  struct Case {
    const char* name;
    const char* opening;  // the file's first bytes
  };
  for (const Case& row : {Case{"X.mid", "MThd"}, Case{"X.qvjson", "{"}}) {
    const fs::path path = session.Home() / row.name;
    session.Step(std::string("type ") + row.name + " into File > Save As, offering prelude.qvw");
    session.Menu("f", "a");
    // The chooser offers the name with the part before ".qvw" selected: the name typed takes
    // its place, as a user types it.
    ASSERT_TRUE(session.AnswerDialogAfterTyping(row.name, "Return")) << session.Where();
    ASSERT_TRUE(session.WaitForTitle(row.name)) << session.Where();
    EXPECT_TRUE(ReadFileBytes(path).starts_with(row.opening))
        << row.name << " is not of its kind: " << ReadFileBytes(path).substr(0, 16);
    EXPECT_FALSE(fs::exists(session.Home() / (std::string(row.name) + ".qvw")))
        << row.name << " was written as a score";
  }
  ASSERT_TRUE(QuitByMenu()) << session.Where();
}

}  // namespace
}  // namespace qv::test
