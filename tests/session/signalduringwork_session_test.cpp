// Session: a termination signal (SIGTERM, Ctrl+C's SIGINT) while the program works on an edited
// song - Auto Layout of a large selection, File > Merge of a large MIDI file, Save As of a large
// song - ends the program with 128 + the signal's number, and the song is kept as it was before
// the work or after it, never between two of its steps. The program used to end 1.5 s after
// such a signal without any copy, and a signal served inside Auto Layout's progress box kept the
// song half laid out.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/commandids.h"
#include "session/sessiontest.h"
#include "support/generatedmidi.h"
#include "support/session/songoutline.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Auto Layout of this many quavers runs for seconds, its progress box up between the steps.
constexpr int kLaidOutNotes = 32000;
// A merge of this many quavers keeps the window busy for seconds.
constexpr int kMergedNotes = 16000;
// A song of this many quavers takes seconds to write.
constexpr int kSavedNotes = 64000;
// Compress/Expand of this many quavers, each page update logged, runs for a second or more.
constexpr int kCompressedNotes = 32000;
// Edit > Copy of this many quavers, all selected, once ran for longer than a signal waits for
// the copy of the song.
constexpr int kCopiedNotes = 240000;

struct Signal {
  int number;
  const char* name;
};
constexpr Signal kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}};

fs::path Small() { return TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid"; }

class SignalDuringWorkSession : public SessionTest {
 protected:
  // A MIDI file of quavers on four tracks in the session's home.
  fs::path WriteQuavers(const std::string& name, int notes) {
    const fs::path file = session.Home() / name;
    const auto bytes = QuaverFile(notes);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file;
  }

  // Starts with the song (the template when none) and edits it: a small MIDI file merged in.
  // The box that names the copy an earlier run kept is answered.
  void StartEdited(const std::optional<fs::path>& song, std::string_view logLevel = "info") {
    std::vector<std::string> arguments;
    if (song) arguments.push_back(song->string());
    const std::size_t answered = session.Answered().size();
    ASSERT_TRUE(StartUntilPainted(arguments, logLevel)) << session.Where();
    if (keptBefore_) {
      keptBefore_ = false;
      session.Step("answer the box that names the kept song");
      bool named = false;
      for (std::size_t i = answered; i < session.Answered().size(); ++i)
        named |= session.Answered()[i].text.find(kKeptNotice) != std::string::npos;
      if (!named) {
        const auto box = session.AnswerDialog("Return");
        ASSERT_TRUE(box) << session.Where();
        EXPECT_NE(box->text.find(kKeptNotice), std::string::npos) << box->text;
      }
    }
    session.Step("edit the song: merge a small MIDI file into it through File > Merge");
    ASSERT_TRUE(session.Menu("f", "m")) << session.Where();
    ASSERT_TRUE(session.AnswerFileDialog(Small())) << session.Where();
    ASSERT_TRUE(session.WaitForTitle("edited")) << session.Where();
    ASSERT_NO_FATAL_FAILURE(WaitUntilIdle());
  }

  // After a merge: a ping may be answered while the file dialog closes, and again before the
  // page's updates the merge queued are worked through.
  void WaitUntilIdle() {
    for (int ping = 0; ping < 3; ++ping)
      ASSERT_TRUE(session.TakesEverythingSent(120s)) << session.Where();
  }

  // Edit > Select All, Tools > Auto Layout, its options as they are; returns as the job starts.
  void StartAutoLayoutOfEverything() {
    session.Step("Edit > Select All, Tools > Auto Layout with its default options");
    ASSERT_TRUE(session.Menu("e", "a")) << session.Where();
    ASSERT_TRUE(session.Menu("t", "a")) << session.Where();
    ASSERT_TRUE(session.AnswerDialog("Return")) << "no Auto Layout dialog\n" << session.Where();
  }

  void AutoLayoutEverything() {
    const std::size_t mark = session.LogMark();
    ASSERT_NO_FATAL_FAILURE(StartAutoLayoutOfEverything());
    ASSERT_TRUE(session.WaitForLog(std::regex("progress: Setting beam orientations"), 120s, mark))
        << session.Where();
    ASSERT_TRUE(session.WaitUntil([&] { return !session.WaitForDialog(0s); }, 120s))
        << "the progress box stayed\n"
        << session.Where();
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  }

  // File > Merge of the file; returns once its dialog is gone.
  void StartMerge(const fs::path& file) {
    session.Step("merge " + file.filename().string() + " through File > Merge");
    ASSERT_TRUE(session.Menu("f", "m")) << session.Where();
    ASSERT_TRUE(session.AnswerFileDialog(file)) << session.Where();
  }

  // File > Save As of the file; returns once its dialog is gone.
  void StartSaveAs(const fs::path& file) {
    session.Step("save as " + file.filename().string() + " through File > Save As");
    ASSERT_TRUE(session.Menu("f", "a")) << session.Where();
    ASSERT_TRUE(session.AnswerFileDialog(file)) << session.Where();
  }

  // Saves the song as the file, then quits; what the file holds.
  SongOutline SaveAndQuit(const fs::path& file) {
    SaveAs(file);
    EXPECT_EQ(QuitByMenu(), 0) << session.Where();
    return ReadSongOutline(file);
  }

  // Sends the signal: the program ends by it with the edited song kept; the copy, or nothing
  // (with a failure) when none was kept.
  std::optional<fs::path> EndBySignal(const Signal& signal) {
    session.Step(std::string("send ") + signal.name);
    const std::size_t mark = session.LogMark();
    EXPECT_EQ(::kill(session.Pid(), signal.number), 0);
    const auto code = session.WaitForExit(kSignalEndLimit);
    if (!code) {
      ADD_FAILURE() << "the program did not end\n" << session.Where();
      return std::nullopt;
    }
    EXPECT_EQ(*code, 128 + signal.number) << session.Where();
    const auto kept =
        session.WaitForLog(std::regex(loglines::LogLinePattern(loglines::kEndedKeepingSong,
                                                               {std::to_string(signal.number)})),
                           0s, mark);
    if (!kept) return std::nullopt;
    keptBefore_ = true;
    return fs::path((*kept)[1]);
  }

  // The copy holds the song before the work or after it: before it when the log says the work
  // stopped.
  void ExpectBeforeOrAfter(const fs::path& copy, const SongOutline& before,
                           const SongOutline& after, std::size_t mark) {
    const SongOutline kept = ReadSongOutline(copy);
    const bool stopped =
        session
            .WaitForLog(std::regex(loglines::LogLinePattern(loglines::kOperationStopped)), 0s, mark)
            .has_value();
    EXPECT_TRUE(kept == before || (!stopped && kept == after))
        << (stopped ? "stopped" : "not stopped") << "; kept: " << testing::PrintToString(kept)
        << "\nbefore: " << testing::PrintToString(before)
        << "\nafter: " << testing::PrintToString(after);
  }

  static constexpr const char* kKeptNotice = "the song was kept in";
  bool keptBefore_ = false;
};

TEST_F(SignalDuringWorkSession, AutoLayoutEndsWithTheSongBeforeItOrAfterIt) {
  const fs::path quavers = WriteQuavers("quavers.mid", kLaidOutNotes);
  session.Step("the song before and after Auto Layout, saved");
  ASSERT_NO_FATAL_FAILURE(StartEdited(quavers));
  SaveAs(session.Home() / "before.qvw");
  ASSERT_NO_FATAL_FAILURE(AutoLayoutEverything());
  const SongOutline after = SaveAndQuit(session.Home() / "after.qvw");
  const SongOutline before = ReadSongOutline(session.Home() / "before.qvw");
  ASSERT_NE(before, after) << "Auto Layout changed nothing";

  for (const Signal& signal : kSignals) {
    SCOPED_TRACE(signal.name);
    ASSERT_NO_FATAL_FAILURE(StartEdited(quavers));
    const std::size_t mark = session.LogMark();
    ASSERT_NO_FATAL_FAILURE(StartAutoLayoutOfEverything());
    // The progress box names each step as it starts: the signal comes in the second, with
    // seconds of work to go.
    ASSERT_TRUE(session.WaitForLog(std::regex("progress: Visual quantising"), 120s, mark))
        << session.Where();
    const auto copy = EndBySignal(signal);
    ASSERT_TRUE(copy) << "no copy kept\n" << session.Where();
    ExpectBeforeOrAfter(*copy, before, after, mark);
  }
}

TEST_F(SignalDuringWorkSession, MergeEndsWithTheSongBeforeItOrAfterIt) {
  const fs::path merged = WriteQuavers("merged.mid", kMergedNotes);
  session.Step("the song before and after the merge, saved");
  ASSERT_NO_FATAL_FAILURE(StartEdited(std::nullopt));
  SaveAs(session.Home() / "before.qvw");
  ASSERT_NO_FATAL_FAILURE(StartMerge(merged));
  ASSERT_NO_FATAL_FAILURE(WaitUntilIdle());
  const SongOutline after = SaveAndQuit(session.Home() / "after.qvw");
  const SongOutline before = ReadSongOutline(session.Home() / "before.qvw");

  for (const Signal& signal : kSignals) {
    SCOPED_TRACE(signal.name);
    ASSERT_NO_FATAL_FAILURE(StartEdited(std::nullopt));
    const std::size_t mark = session.LogMark();
    ASSERT_NO_FATAL_FAILURE(StartMerge(merged));
    const auto copy = EndBySignal(signal);
    ASSERT_TRUE(copy) << "no copy kept\n" << session.Where();
    ExpectBeforeOrAfter(*copy, before, after, mark);
  }
}

// Compress/Expand stopped by a signal puts the song back, and the page is drawn from what the
// song then holds: nothing after the stop is a warning or an error, and the log's last line
// says why the program ended. At debug level each note's page update is logged; the signal
// comes once the first is.
TEST_F(SignalDuringWorkSession, AStoppedCompressLeavesWhyTheProgramEndedAsTheLogsLastLine) {
  const fs::path quavers = WriteQuavers("quavers.mid", kCompressedNotes);
  ASSERT_NO_FATAL_FAILURE(StartEdited(quavers, "debug"));
  const std::size_t mark = session.LogMark();
  session.Step("Edit > Select All, Tools > Compress/Expand to twice the length");
  ASSERT_TRUE(session.Menu("e", "a")) << session.Where();
  ASSERT_TRUE(session.Menu("t", "c")) << session.Where();
  ASSERT_TRUE(session.AnswerDialogAfterTyping("200", "Return")) << session.Where();
  ASSERT_TRUE(
      session.WaitForLog(std::regex("sending object id [0-9]+ to be refreshed"), 120s, mark))
      << session.Where();
  const Signal& signal = kSignals[0];
  ASSERT_TRUE(EndBySignal(signal)) << "no copy kept\n" << session.Where();

  const std::string log = session.Log().substr(mark);
  const std::string number = std::to_string(signal.number);
  std::smatch stopped;
  ASSERT_TRUE(std::regex_search(log, stopped,
                                std::regex(loglines::LogLinePattern(
                                    loglines::kOperationStopped, {"Compress/Expand...", number}))))
      << "Compress/Expand was not stopped\n"
      << session.Where();
  EXPECT_TRUE(std::regex_search(log.cbegin(), stopped[0].first,
                                std::regex(loglines::LogLinePattern(loglines::kStoppingOperation,
                                                                    {number, "Compress/Expand"}))))
      << "no line says the signal is stopping Compress/Expand";
  std::vector<std::string> after;
  std::istringstream lines(stopped.suffix().str());
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) after.push_back(line);
  }
  ASSERT_FALSE(after.empty());
  EXPECT_TRUE(std::regex_search(
      after.back(), std::regex(loglines::LogLinePattern(loglines::kEndedKeepingSong, {number}))))
      << "the last line: " << after.back();
  after.pop_back();
  for (const std::string& line : after) {
    EXPECT_EQ(line.find("[warning]"), std::string::npos) << line;
    EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
  }
}

// Copy changes nothing in the song: a signal while it copies a large selection keeps the song
// as it is. It once kept nothing: the copy outlasted the wait for the song to be kept.
TEST_F(SignalDuringWorkSession, ALargeCopyEndsWithTheSongKept) {
  const fs::path quavers = WriteQuavers("copied.mid", kCopiedNotes);
  session.Step("the song to copy from, saved");
  ASSERT_NO_FATAL_FAILURE(StartEdited(quavers));
  const SongOutline song = SaveAndQuit(session.Home() / "song.qvw");

  ASSERT_NO_FATAL_FAILURE(StartEdited(quavers, "debug"));
  session.Step("Edit > Select All, Edit > Copy (Ctrl+C)");
  ASSERT_TRUE(session.Menu("e", "a")) << session.Where();
  ASSERT_TRUE(session.TakesEverythingSent(60s)) << session.Where();
  const std::size_t mark = session.LogMark();
  session.Keys("ctrl+c");
  ASSERT_TRUE(session.WaitForLog(
      std::regex(loglines::LogLinePattern(loglines::kCommandChosen, {std::to_string(cmd::Copy)})),
      60s, mark))
      << session.Where();
  const auto copy = EndBySignal(kSignals[0]);
  ASSERT_TRUE(copy) << "no copy kept\n" << session.Where();
  EXPECT_EQ(ReadSongOutline(*copy), song);
}

// Saving leaves the song as it was: it is kept whole, in the file saved or in a copy.
TEST_F(SignalDuringWorkSession, SaveAsEndsWithTheSongSavedOrKept) {
  const fs::path quavers = WriteQuavers("quavers.mid", kSavedNotes);
  session.Step("the song to save, saved");
  ASSERT_NO_FATAL_FAILURE(StartEdited(quavers));
  const SongOutline song = SaveAndQuit(session.Home() / "song.qvw");

  for (const Signal& signal : kSignals) {
    SCOPED_TRACE(signal.name);
    ASSERT_NO_FATAL_FAILURE(StartEdited(quavers));
    const fs::path saved = session.Home() / (std::string("saved ") + signal.name + ".qvw");
    ASSERT_NO_FATAL_FAILURE(StartSaveAs(saved));
    const std::size_t mark = session.LogMark();
    const auto copy = EndBySignal(signal);
    if (copy) {
      EXPECT_EQ(ReadSongOutline(*copy), song);
      // Nothing stands under the name chosen until its file is whole.
      if (fs::exists(saved)) {
        EXPECT_EQ(ReadSongOutline(saved), song);
      }
    } else {
      EXPECT_TRUE(
          session.WaitForLog(std::regex(loglines::LogLinePattern(loglines::kEndedWithNothingToKeep,
                                                                 {std::to_string(signal.number)})),
                             0s, mark))
          << "neither kept nor saved\n"
          << session.Where();
      EXPECT_EQ(ReadSongOutline(saved), song);
    }
  }
}

}  // namespace
}  // namespace qv::test
