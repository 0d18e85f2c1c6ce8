// Session: a termination signal (logout, shutdown, a closed terminal) no longer loses an edited
// song: the program keeps it beside its settings, never over the user's file, ends, and the
// next start says where the song is.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TerminationSession : public SessionTest {
 protected:
  // Merges a MIDI file into the open song through File > Merge: the song is edited.
  void Edit() {
    session.Step("edit the song: merge a MIDI file into it through File > Merge");
    session.Menu("f", "m");
    ASSERT_TRUE(
        session.AnswerFileDialog(TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid"))
        << session.Where();
    ASSERT_TRUE(session.WaitForTitle("edited")) << session.Where();
  }
};

TEST_F(TerminationSession, SigtermKeepsTheEditedSongAndTheNextStartSaysWhere) {
  const fs::path song = session.Home() / "scale.mid";
  fs::copy_file(TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid", song);
  const std::string original = Bytes(song);
  ASSERT_TRUE(StartUntilPainted({song.string()})) << session.Where();
  Edit();

  session.Step("end the program with SIGTERM");
  const std::size_t mark = session.LogMark();
  ASSERT_EQ(::kill(session.Pid(), SIGTERM), 0);
  const auto code = session.WaitForExit();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 128 + SIGTERM);
  const auto kept = session.WaitForLog(
      std::regex(loglines::LogLinePattern(loglines::kEndedKeepingSong, {std::to_string(SIGTERM)})),
      1s, mark);
  ASSERT_TRUE(kept) << session.Where();
  const fs::path copy = (*kept)[1];
  EXPECT_TRUE(copy.string().starts_with((session.Home() / ".config").string())) << copy;
  EXPECT_EQ(copy.extension(), ".qvw");
  EXPECT_TRUE(Bytes(copy).starts_with("quaver mint")) << "not a score file: " << copy;
  EXPECT_EQ(Bytes(song), original) << "the user's file was changed";

  session.Step("start again: one box names the kept song");
  ASSERT_TRUE(StartUntilPainted({})) << session.Where();
  bool named = false;
  for (const auto& box : session.Answered())
    named |= box.text.find(copy.string()) != std::string::npos;
  if (!named) {
    const auto box = session.AnswerDialog("Return");
    ASSERT_TRUE(box) << session.Where();
    named = box->text.find(copy.string()) != std::string::npos;
  }
  EXPECT_TRUE(named) << session.Where();
  EXPECT_EQ(QuitByMenu(), 0) << session.Where();
}

TEST_F(TerminationSession, SighupWithNothingEditedEndsAndKeepsNothing) {
  ASSERT_TRUE(StartUntilPainted({})) << session.Where();
  session.Step("end the program with SIGHUP");
  ASSERT_EQ(::kill(session.Pid(), SIGHUP), 0);
  const auto code = session.WaitForExit();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 128 + SIGHUP);
  EXPECT_TRUE(session.WaitForLog(
      std::regex(loglines::LogLinePattern(loglines::kEndedWithNothingToKeep, {"1"})), 1s))
      << session.Where();
}

// Whether the process has the termination signals blocked: its main thread has run the first
// line of main, the earliest the program itself can take a signal.
bool BlocksTerminationSignals(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with("SigBlk:")) continue;
    const unsigned long long blocked =
        std::stoull(line.substr(line.find_first_not_of(" \t", 7)), nullptr, 16);
    const auto bit = [](int signal) { return 1ULL << (signal - 1); };
    const unsigned long long termination = bit(SIGTERM) | bit(SIGHUP) | bit(SIGINT);
    return (blocked & termination) == termination;
  }
  return false;
}

// A signal as early as the program can take one, before its log, its windows or the thread that
// serves signals exist: the program ends by it, and its log's last line says why.
TEST_F(TerminationSession, ASignalAtTheFirstLineOfMainEndsTheProgramWithItsReasonLogged) {
  session.Step("start, and SIGTERM as soon as the program blocks the signals");
  session.Start({});
  ASSERT_TRUE(session.WaitUntil([&] { return BlocksTerminationSignals(session.Pid()); }, 30s))
      << "the program never blocked the termination signals\n"
      << session.Where();
  ASSERT_EQ(::kill(session.Pid(), SIGTERM), 0);
  const auto code = session.WaitForExit();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 128 + SIGTERM);
  EXPECT_TRUE(
      LogEndsWith(std::regex(loglines::LogLinePattern(loglines::kEndedWithNothingToKeep, {"15"}))))
      << "the log's last line does not say why\n"
      << session.Where();
}

}  // namespace
}  // namespace qv::test
