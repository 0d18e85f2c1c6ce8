/*
 * Checks the sinks that take a player's messages and progress reports: one writes a text log, one
 * sends to a MIDI device, and a composite hands both kinds of call to two other sinks. Messages
 * are checked in the log file or in the fake system's list of sent messages, reports through a
 * notifier that an event log listens to. The file sink raises three of the four reports and the
 * device sink all four. A sink built with a null notifier raises none, which is how the composite
 * avoids doubled reports.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "notifier/notifier.h"
#include "platform/midi/fakemidisystem.h"
#include "qvcore/playback/compositemidieventplayer.h"
#include "qvcore/playback/filemidieventplayer.h"
#include "qvcore/playback/windowsmidieventplayer.h"

namespace qv {
namespace {

using midi::FakeMidiSystem;

// The transport events a notifier delivers, as "kind first second".
class EventLog {
 public:
  // The subscription names PlayPosition, yet the tests receive kinds 1 to 4 through it, so the
  // kind is logged with its two values: Position(5, 6) becomes "1 5 6".
  explicit EventLog(Notifier& notifier)
      : connection_(
            notifier.Subscribe(EventType::PlayPosition, [this](EventType kind, int a, int b) {
              events.push_back(std::to_string(static_cast<int>(kind)) + " " + std::to_string(a) +
                               " " + std::to_string(b));
            })) {}
  // The callback holds this object's address, so it must be cut off before the events go. Copying
  // is deleted for the same reason: a copy's callback would still write to the first log.
  ~EventLog() { connection_.disconnect(); }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  std::vector<std::string> events;

 private:
  INotifier::Connection connection_;
};

// The arguments all differ, so swapped or mixed-up values would show in the log.
void ReportEverything(IMidiEventPlayer& sink) {
  sink.Position(5, 6);
  sink.CountInOver();
  sink.Finished(13, 1500);
  sink.RaiseEvent4();
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps "\r\n" as written, since the tests compare line ends byte by byte.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Only makes up a path and removes what is there at the end; the file itself is made by the test
// or the sink. The process id in the name keeps test processes running side by side apart.
class TempFile {
 public:
  explicit TempFile(const char* name)
      : path_(std::filesystem::temp_directory_path() /
              (std::string(name) + "-" + std::to_string(::getpid()) + ".txt")) {}
  // Removing a path that was not created is no error, and for a symbolic link the link goes, not
  // its target.
  ~TempFile() { std::filesystem::remove(path_); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(FileMidiEventPlayerTest, ShortMessageLinesHaveTheLogLayout) {
  struct Row {
    const char* name;
    std::int32_t timeMs;
    std::uint32_t message;
    const char* text;
    const char* line;
  };
  // The low byte is the status, the next one data 1, and the upper 16 bits print as one value:
  // 0x12344080 gives 0x80, 0x40 (64) and 0x1234 (4660). A zero value has no 0x prefix but fills
  // the same width, hence 0000 and 000000. The suffix follows the status alone, whatever the
  // velocity.
  const Row rows[] = {
      {"note on", 1500, 0x00643C90, "",
       "time     1500 data 0x90  144 0x3c   60 0x0064    100 note on\r\n"},
      {"time 0 and zero values print as zeros", 0, 0x000000B0, "",
       "time        0 data 0xb0  176 0000    0 000000      0\r\n"},
      {"a note-off at a pause carries its text", 250, 0x00003C81, "stopping buf 1",
       "time      250 data 0x81  129 0x3c   60 000000      0  stopping buf 1 note off\r\n"},
      {"velocity 0 is still a note on", 10, 0x00003C90, "",
       "time       10 data 0x90  144 0x3c   60 000000      0 note on\r\n"},
      {"the fourth byte joins the upper word", 7, 0x12344080, "",
       "time        7 data 0x80  128 0x40   64 0x1234   4660 note off\r\n"},
      {"pitch wheel has no suffix", 99999999, 0x004000E0, "",
       "time 99999999 data 0xe0  224 0000    0 0x0040     64\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FileMidiEventPlayer::ShortMessageLine(row.timeMs, row.message, row.text), row.line);
  }
}

TEST(FileMidiEventPlayerTest, SystemExclusiveRecordListsTenBytesALineAfterTheFirst) {
  const std::vector<std::uint8_t> short3{0xF0, 0x7E, 0xF7};
  EXPECT_EQ(FileMidiEventPlayer::LongMessageRecord(0, short3),
            "time        0 data length3 sysex\r\n"
            "0xf0    240\r\n"
            "0x7e    126 0xf7    247 \r\n");
  const std::vector<std::uint8_t> one{0xF0};
  EXPECT_EQ(FileMidiEventPlayer::LongMessageRecord(20, one),
            "time       20 data length1 sysex\r\n0xf0    240\r\n\r\n");
  // Twelve bytes split as 1 + 10 + 1. A full line of ten ends without a trailing space, while the
  // unfinished last line keeps the space after its byte.
  std::vector<std::uint8_t> twelve(12, 0x00);
  twelve.front() = 0xF0;
  twelve.back() = 0xF7;
  EXPECT_EQ(FileMidiEventPlayer::LongMessageRecord(1, twelve),
            "time        1 data length12 sysex\r\n"
            "0xf0    240\r\n"
            "0000    0 0000    0 0000    0 0000    0 0000    0 0000    0 0000    0 0000    0 "
            "0000    0 0000    0\r\n"
            "0xf7    247 \r\n");
}

TEST(FileMidiEventPlayerTest, WritesEveryMessageToItsFileAndTheReportsToItsNotifier) {
  TempFile file("qv-player-log");
  Notifier notifier;
  EventLog log(notifier);
  {
    auto sink = std::make_shared<FileMidiEventPlayer>(&notifier, file.Path().string());
    sink->ShortMessage(1500, nullptr, 0x00643C90, "");
    const std::vector<std::uint8_t> sysex{0xF0, 0x7E, 0xF7};
    sink->LongMessage(1600, nullptr, sysex);
    ReportEverything(*sink);
    // Read while the sink is still alive, so text held back until its destructor would be missing
    // here.
    EXPECT_EQ(ReadFile(file.Path()),
              "time     1500 data 0x90  144 0x3c   60 0x0064    100 note on\r\n"
              "time     1600 data length3 sysex\r\n0xf0    240\r\n0x7e    126 0xf7    247 \r\n")
        << "every line is flushed when it ends";
  }
  EXPECT_EQ(log.events, (std::vector<std::string>{"1 5 6", "2 0 0", "3 13 1500"}));
}

TEST(FileMidiEventPlayerTest, LinesFromTwoThreadsNeverInterleave) {
  TempFile file("qv-player-log-threads");
  constexpr int kLinesEach = 300;
  {
    FileMidiEventPlayer sink(nullptr, file.Path().string());
    const auto write = [&](std::uint32_t message, const char* text) {
      for (int i = 0; i < kLinesEach; ++i) {
        sink.ShortMessage(i, nullptr, message, text);
      }
    };
    // Both threads are joined at the end of this block, before the sink declared above them is
    // destroyed and before the file is read.
    std::jthread timer(write, 0x00643C90, "");
    std::jthread window(write, 0x00003C80, "stopping buf 1");
  }
  std::istringstream lines(ReadFile(file.Path()));
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    SCOPED_TRACE(line);
    // getline drops the "\n" but leaves the "\r", so a whole line ends in "\r". A line broken into
    // by the other thread would fail one of these two checks or the final count of 600.
    ASSERT_TRUE(line.ends_with(" note on\r") || line.ends_with("stopping buf 1 note off\r"));
    ASSERT_TRUE(line.starts_with("time "));
  }
  EXPECT_EQ(count, 2 * kLinesEach);
}

TEST(FileMidiEventPlayerTest, ALinkAtTheLogsNameIsNeitherFollowedNorEmptied) {
  TempFile kept("qv-player-log-kept");
  TempFile link("qv-player-log-link");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // sink opens the link.
  std::ofstream(kept.Path(), std::ios::binary) << "a file of the user's";
  std::filesystem::create_symlink(kept.Path(), link.Path());
  {
    FileMidiEventPlayer sink(nullptr, link.Path().string());
    sink.ShortMessage(1500, nullptr, 0x00643C90, "");
  }
  EXPECT_EQ(ReadFile(kept.Path()), "a file of the user's");
  EXPECT_TRUE(std::filesystem::is_symlink(link.Path()));
}

TEST(WindowsMidiEventPlayerTest, SendsToTheDeviceAndRaisesEachReportAsItsEvent) {
  FakeMidiSystem system({{"Synth", 2}}, {});
  auto device = system.OpenOutput(0);
  ASSERT_TRUE(device.has_value());
  Notifier notifier;
  EventLog log(notifier);
  WindowsMidiEventPlayer sink(&notifier);

  sink.ShortMessage(0, device->get(), 0x00643C90, "ignored");
  const std::vector<std::uint8_t> sysex{0xF0, 0x7E, 0xF7};
  sink.LongMessage(0, device->get(), sysex);
  // Without a device nothing is sent: three messages go in and two are expected below. The text
  // "ignored" above leaves no trace either, as the device gets only the message.
  sink.ShortMessage(0, nullptr, 0x00643C90, "");
  ReportEverything(sink);

  EXPECT_EQ(system.SentMessages(),
            (std::vector<FakeMidiSystem::Sent>{{0, FakeMidiSystem::SentKind::Short, 0x00643C90, {}},
                                               {0, FakeMidiSystem::SentKind::Long, 0, sysex}}));
  EXPECT_EQ(log.events, (std::vector<std::string>{"1 5 6", "2 0 0", "3 13 1500", "4 0 0"}));

  // With no notifier the reports are dropped, and the log keeps the four events it had.
  WindowsMidiEventPlayer silent(nullptr);
  ReportEverything(silent);
  EXPECT_EQ(log.events.size(), 4u);
}

TEST(CompositeMidiEventPlayerTest, DeviceSinkFirstThenLogRaisesEachReportOnce) {
  FakeMidiSystem system({{"Synth", 2}}, {});
  auto device = system.OpenOutput(0);
  ASSERT_TRUE(device.has_value());
  Notifier notifier;
  EventLog log(notifier);
  TempFile file("qv-player-log-composite");
  // The log sink gets no notifier; with one, the first three reports would be raised twice.
  CompositeMidiEventPlayer composite(
      std::make_shared<WindowsMidiEventPlayer>(&notifier),
      std::make_shared<FileMidiEventPlayer>(nullptr, file.Path().string()));
  composite.ShortMessage(1500, device->get(), 0x00643C90, "");
  ReportEverything(composite);

  EXPECT_EQ(system.SentShortMessages(), (std::vector<std::uint32_t>{0x00643C90}));
  EXPECT_EQ(ReadFile(file.Path()),
            "time     1500 data 0x90  144 0x3c   60 0x0064    100 note on\r\n");
  EXPECT_EQ(log.events, (std::vector<std::string>{"1 5 6", "2 0 0", "3 13 1500", "4 0 0"}));
}

TEST(CompositeMidiEventPlayerTest, ALogThatCannotBeOpenedStillLetsMessagesThrough) {
  FakeMidiSystem system({{"Synth", 2}}, {});
  auto device = system.OpenOutput(0);
  ASSERT_TRUE(device.has_value());
  // The folder does not exist, so the log cannot open. Building the sink must still succeed, and
  // both the short and the long message must reach the device.
  CompositeMidiEventPlayer composite(
      std::make_shared<WindowsMidiEventPlayer>(nullptr),
      std::make_shared<FileMidiEventPlayer>(nullptr, "/no/such/folder/playerlog.txt"));
  composite.ShortMessage(0, device->get(), 0x00643C90, "");
  const std::vector<std::uint8_t> sysex{0xF0, 0x7E, 0xF7};
  composite.LongMessage(0, device->get(), sysex);
  EXPECT_EQ(system.SentMessages().size(), 2u);
}

}  // namespace
}  // namespace qv
