/*
 * Checks how loggers are set up, filtered, formatted, rotated and flushed, by calling the logger
 * functions and reading back the files or the captured stdout. InitLogger changes state the whole
 * process shares, so the fixture remembers the old default logger, gives the test a folder of its
 * own and undoes both afterwards. A typical test calls InitLogger, logs through the macros and
 * only then reads, and its record counts include the opening record InitLogger writes when the
 * level lets it through. The process-end test builds its own loggers in a forked child, because
 * the call it checks ends the process.
 */
#include "common/logger.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/log.h"

namespace {

namespace fs = std::filesystem;

// A record of the main pattern: "file:line:[date time.ms] [level] [function] message" + CRLF.
const std::regex kMainRecord(
    R"(^[^\r\n]+:\d+:\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] )"
    R"(\[(trace|debug|info|warning|error|critical)\] \[[^\]]*\] [^\r\n]*\r$)");
// A record of the debug pattern: "file (line):function:level: message" + CRLF.
const std::regex kDebugRecord(R"(^[^\r\n]+ \(\d+\):[^:\r\n]*:[a-z]+: [^\r\n]*\r$)");

// Splits at "\n" alone and reads in binary, so the "\r" stays at the end of a line for the record
// patterns to check. A file that cannot be opened gives no lines.
std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// text is on file before a logger opens it.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Mode 0600, compared whole: one more bit for the group or others fails the check.
constexpr fs::perms kOwnerAlone = fs::perms::owner_read | fs::perms::owner_write;

// The umask most users have while it lives: new files readable by everyone.
class UmaskLettingOthersRead {
 public:
  // A file created with 0666 comes out as 0644 under this mask. The mask belongs to the whole
  // process, so the old one, which umask returns, is put back at the end.
  UmaskLettingOthersRead() : saved_(::umask(022)) {}
  UmaskLettingOthersRead(const UmaskLettingOthersRead&) = delete;
  UmaskLettingOthersRead& operator=(const UmaskLettingOthersRead&) = delete;
  ~UmaskLettingOthersRead() { ::umask(saved_); }

 private:
  mode_t saved_;
};

// InitLogger replaces process-wide loggers; each test gets a fresh registry and its own folder.
class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDefault_ = spdlog::default_logger();
    // The seed can be the same in two runs, so a folder an earlier run left under this name is
    // removed before the new one is made.
    folder_ = fs::temp_directory_path() /
              ("qv-logger-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    logger::SetDebugLogger(nullptr);
    // Empties the registry, default logger included. savedDefault_ keeps the old default alive
    // through this, so it can be installed again, and the folder goes last, once the registry has
    // let go of the loggers writing there.
    spdlog::drop_all();
    spdlog::set_default_logger(savedDefault_);
    fs::remove_all(folder_);
  }
  fs::path LogFile() const { return folder_ / "Quavermint.log"; }
  // The suffix follows the whole name, extension included: "Quavermint.log" gives
  // "Quavermint.log_debug".
  fs::path DebugFile() const { return folder_ / "Quavermint.log_debug"; }

  std::shared_ptr<spdlog::logger> savedDefault_;
  fs::path folder_;
};

TEST(LevelFromName, ReadsEveryNameInAnyCaseAndDefaultsToError) {
  using spdlog::level::level_enum;
  struct Row {
    const char* name;
    level_enum expected;
  };
  // The last rows fix the fallback: an unknown word, an empty name and a name with a leading
  // space, which is not trimmed, all read as error. So does "none", which InitLogger handles apart
  // from the level names when it logs to a file.
  const Row rows[] = {
      {"trace", level_enum::trace},    {"debug", level_enum::debug},
      {"info", level_enum::info},      {"warn", level_enum::warn},
      {"WARNING", level_enum::warn},   {"err", level_enum::err},
      {"Error", level_enum::err},      {"critical", level_enum::critical},
      {"fatal", level_enum::critical}, {"OFF", level_enum::off},
      {"verbose", level_enum::err},    {"", level_enum::err},
      {"none", level_enum::err},       {" info", level_enum::err},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(logger::LevelFromName(row.name), row.expected);
  }
}

TEST_F(LoggerTest, FileModeWritesMainPatternRecordsFlushedAtOnce) {
  // The flags are, in order, truncate, console mode and debugger present.
  logger::InitLogger(LogFile().string(), "Info", "none", true, false, false);
  ASSERT_NE(spdlog::get("file_logger"), nullptr);
  EXPECT_EQ(spdlog::default_logger(), spdlog::get("file_logger"));
  EXPECT_EQ(spdlog::get("multi"), nullptr);
  EXPECT_EQ(logger::GetDebugLogger(), nullptr);

  QV_LOG_WARN("tempo mark at {} has no x", 480);
  QV_LOG_DEBUG("below the level");

  // No explicit flush: every record is flushed when written.
  const auto lines = ReadLines(LogFile());
  // InitLogger's own info record and the warning; the debug record is below info and is dropped.
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& line : lines) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(std::regex_match(line, kMainRecord));
  }
  EXPECT_NE(lines[0].find("[info] [InitFileLogging] logging initialised"), std::string::npos);
  EXPECT_NE(lines[1].find("logger_test.cpp:"), std::string::npos);
  EXPECT_NE(lines[1].find("[warning] [TestBody] tempo mark at 480 has no x\r"), std::string::npos);
}

TEST_F(LoggerTest, FileModeWithDebuggerUsesMultiLoggerAndDebugCompanionFile) {
  logger::InitLogger(LogFile().string(), "error", "debug", true, false, true);
  ASSERT_NE(spdlog::get("multi"), nullptr);
  EXPECT_EQ(spdlog::get("file_logger"), nullptr);
  ASSERT_NE(logger::GetDebugLogger(), nullptr);

  QV_DLOG_DEBUG("adding stave {} number {} to song", "Piano", 0);
  QV_DLOG_TRACE("below the debug level");

  const auto debugLines = ReadLines(DebugFile());
  // The debug logger's opening record comes first, so the test's own is at index 1. The trace
  // record is below the debug level.
  ASSERT_EQ(debugLines.size(), 2u);
  for (const auto& line : debugLines) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(std::regex_match(line, kDebugRecord));
  }
  EXPECT_NE(debugLines[1].find(":debug: adding stave Piano number 0 to song"), std::string::npos);
  // The main log at error level holds nothing from the debug logger and no info record.
  EXPECT_TRUE(ReadLines(LogFile()).empty());
}

TEST_F(LoggerTest, FileModeWithoutMainLoggerStillWritesTheDebugFile) {
  const auto previousDefault = spdlog::default_logger();
  // "none" is recognised in any case. It leaves out the main logger alone: the default logger
  // stays as it was, and the debug level still gets its file.
  logger::InitLogger(LogFile().string(), "NONE", "debug", true, false, false);
  EXPECT_EQ(spdlog::default_logger(), previousDefault);
  EXPECT_EQ(spdlog::get("file_logger"), nullptr);
  ASSERT_NE(logger::GetDebugLogger(), nullptr);

  QV_DLOG_DEBUG("setting stave {} number {}", "Bass", 1);
  const auto debugLines = ReadLines(DebugFile());
  ASSERT_EQ(debugLines.size(), 2u);
  EXPECT_NE(debugLines[1].find("setting stave Bass number 1"), std::string::npos);
}

TEST_F(LoggerTest, TruncateEmptiesBothFilesAndAppendKeepsThem) {
  struct Row {
    const char* name;
    bool truncate;
    bool keepsOldText;
  };
  const Row rows[] = {{"truncate", true, false}, {"append", false, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both files are written afresh for each row, so what the first row logged cannot pass for old
    // text in the second.
    WriteText(LogFile(), "old main\r\n");
    WriteText(DebugFile(), "old debug\r\n");
    logger::InitLogger(LogFile().string(), "info", "info", row.truncate, false, false);
    const auto mainLines = ReadLines(LogFile());
    const auto debugLines = ReadLines(DebugFile());
    ASSERT_FALSE(mainLines.empty());
    ASSERT_FALSE(debugLines.empty());
    // The old text ends in CRLF and ReadLines keeps the "\r", hence its place in the comparison.
    // Only the first line tells the cases apart, as both go on to add new records.
    EXPECT_EQ(mainLines.front() == "old main\r", row.keepsOldText);
    EXPECT_EQ(debugLines.front() == "old debug\r", row.keepsOldText);
    // Back to the state SetUp left, so the second row does not meet the loggers of the first.
    logger::SetDebugLogger(nullptr);
    spdlog::drop_all();
    spdlog::set_default_logger(savedDefault_);
  }
}

// A FIFO named as the log held the start until something read it.
class LogFileTypeTest : public LoggerTest {};

TEST_F(LogFileTypeTest, AFifoOrAFolderIsRefusedAtOnceWithTheReason) {
  const fs::path fifo = folder_ / "log.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader, so that a writer opening the FIFO goes through instead of waiting for one.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  for (const fs::path& target : {fifo, folder_}) {
    SCOPED_TRACE(target.string());
    try {
      logger::InitLogger(target.string(), "info", "none", false, false, false);
      // The reason is checked in the handler alone, so without this line a target that was
      // accepted would pass unnoticed.
      ADD_FAILURE() << "opened as a log";
    } catch (const spdlog::spdlog_ex& error) {
      EXPECT_NE(std::string(error.what()).find("is not a plain file"), std::string::npos)
          << error.what();
    }
  }
  ::close(reader);
  EXPECT_EQ(spdlog::get("file_logger"), nullptr);
}

TEST_F(LoggerTest, FileModeWithoutAFileNameFailsAndInstallsNothing) {
  const auto previousDefault = spdlog::default_logger();
  // A debug level is asked for as well, to show that the failure leaves no debug logger behind
  // either.
  EXPECT_THROW(logger::InitLogger("", "info", "debug", false, false, false), spdlog::spdlog_ex);
  EXPECT_EQ(spdlog::default_logger(), previousDefault);
  EXPECT_EQ(spdlog::get("file_logger"), nullptr);
  EXPECT_EQ(logger::GetDebugLogger(), nullptr);
}

TEST_F(LoggerTest, ConsoleModeSwitchesToTheDebugPatternOnceTheDebugLoggerExists) {
  ::testing::internal::CaptureStdout();
  // The capture is already running here, so the opening record is caught too.
  logger::InitLogger("", "info", "error", false, true, false);
  QV_LOG_ERROR("playback stopped");
  const std::string output = ::testing::internal::GetCapturedStdout();

  std::istringstream in(output);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // "debug logging initialised" is an info record, below the debug logger's error level.
  ASSERT_EQ(lines.size(), 2u) << output;
  // The first line was written before the debug logger existed and has the main pattern; the error
  // came after and has the debug one, though it went through the main macro.
  EXPECT_TRUE(std::regex_match(lines[0], kMainRecord)) << lines[0];
  EXPECT_NE(lines[0].find("console logging initialised"), std::string::npos);
  EXPECT_TRUE(std::regex_match(lines[1], kDebugRecord)) << lines[1];
  EXPECT_NE(lines[1].find(":error: playback stopped"), std::string::npos);
}

TEST_F(LoggerTest, ConsoleModeLevelsAndNoDebugLogger) {
  ::testing::internal::CaptureStdout();
  // In console mode "none" does not leave out the main logger, as it does with a file, but gives
  // it the error level.
  logger::InitLogger("", "none", "none", false, true, false);
  QV_LOG_WARN("below error");
  QV_LOG_ERROR("at error");
  const std::string output = ::testing::internal::GetCapturedStdout();

  ASSERT_NE(spdlog::get("console"), nullptr);
  EXPECT_EQ(spdlog::get("console")->level(), spdlog::level::err);
  EXPECT_EQ(logger::GetDebugLogger(), nullptr);
  EXPECT_EQ(output.find("below error"), std::string::npos);
  // The search starts at the last character but one to step over the final newline. With
  // "a\r\nb\r\n", six characters, it starts at 4, finds the newline at 2 and yields "b\r\n"; the
  // next line cuts the "\n" and keeps the "\r" the pattern needs. With a single line rfind finds
  // nothing, and npos + 1 wraps to 0, the whole output.
  const auto lastLine = output.substr(output.rfind('\n', output.size() - 2) + 1);
  EXPECT_TRUE(std::regex_match(lastLine.substr(0, lastLine.size() - 1), kMainRecord)) << output;
}

// A log the program never rotated grew without end under a client's garbage: it now stays
// under its limit, the older records moving to "Quavermint.1.log".
class BoundedLogTest : public LoggerTest {};

TEST_F(BoundedLogTest, ALogPastItsLimitStartsANewFileAndKeepsTheOlderOne) {
  const UmaskLettingOthersRead umask;
  logger::InitLogger(LogFile().string(), "info", "none", true, false, false);
  const std::string record(1000, 'x');
  constexpr int kRecords = 10000;  // about 10 MB
  for (int i = 0; i < kRecords; ++i) QV_LOG_INFO("{}", record);
  constexpr std::uintmax_t kLimit = std::uintmax_t{8} << 20;
  EXPECT_LE(fs::file_size(LogFile()), kLimit);
  const fs::path older = folder_ / "Quavermint.1.log";
  ASSERT_TRUE(fs::exists(older));
  EXPECT_LE(fs::file_size(older), kLimit);
  // One file holds at most 8 MiB, so a sum above 9 MiB shows that the older records were moved and
  // not dropped. The 10,000 records of over 1,000 bytes pass the limit once and stay below twice
  // the limit, so no second change of file pushes any out.
  EXPECT_GT(fs::file_size(LogFile()) + fs::file_size(older), std::uintmax_t{9} << 20);
  EXPECT_EQ(fs::status(LogFile()).permissions(), kOwnerAlone) << "the file started anew";
  EXPECT_EQ(fs::status(older).permissions(), kOwnerAlone);
}

// The log names the user's files: others may not read it, whatever the umask lets them, nor a
// log an earlier version left readable.
class LogFileModeTest : public LoggerTest {};

TEST_F(LogFileModeTest, TheLogAndItsDebugFileAreForTheUserAlone) {
  const UmaskLettingOthersRead umask;
  for (const bool truncate : {true, false}) {
    SCOPED_TRACE(truncate ? "started anew" : "added to");
    std::ofstream(LogFile()) << "an earlier run\n";
    // Needed in the second pass: the first left the file at 0600, and writing to an existing file
    // does not change its mode.
    fs::permissions(LogFile(), fs::perms{0644});
    logger::InitLogger(LogFile().string(), "info", "info", truncate, false, false);
    EXPECT_EQ(fs::status(LogFile()).permissions(), kOwnerAlone);
    EXPECT_EQ(fs::status(DebugFile()).permissions(), kOwnerAlone);
    spdlog::drop_all();
    logger::SetDebugLogger(nullptr);
  }
}

// A process ended at once (a termination signal that cannot wait) lost the lines its loggers
// still held: the last ones, that say why it ended.
class ProcessEndTest : public LoggerTest {};

TEST_F(ProcessEndTest, AProcessEndedAtOnceWritesOutEveryLoggerFirst) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Loggers that keep their lines until flushed, as a file does between two flushes.
    const auto buffered = [](const std::string& name, const fs::path& file) {
      auto held = std::make_shared<spdlog::logger>(
          name, std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string()));
      // No record has the level off, so none triggers a flush, and these short lines stay in the
      // file's buffer until something flushes it.
      held->flush_on(spdlog::level::off);
      return held;
    };
    spdlog::set_default_logger(buffered("held", LogFile()));
    logger::SetDebugLogger(buffered("held debug", DebugFile()));
    QV_LOG_ERROR("ended by signal 15");
    QV_DLOG_AT(spdlog::level::err, "the debug logger's last line");
    // This must not return, or the child would run on into the parent's half of the test. 143 is
    // 128 + 15, the signal named in the record above.
    logger::EndProcess(143);
  }
  int status = 0;
  // The files are read only after the child has ended, so what they hold is all it wrote out.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
  const auto lines = ReadLines(LogFile());
  // Just the one line, since this logger was built by hand and has no opening record from
  // InitLogger.
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_NE(lines[0].find("ended by signal 15"), std::string::npos) << lines[0];
  const auto debugLines = ReadLines(DebugFile());
  ASSERT_EQ(debugLines.size(), 1U);
  EXPECT_NE(debugLines[0].find("the debug logger's last line"), std::string::npos);
}

}  // namespace
