// The copy kept of an edited song when the program is ended from outside: a name of its own
// even when several programs end at the same moment, a MIDI file for a song the score file
// cannot hold, the next folder when one cannot be written, and a notice for the next start.
#include "qvcore/io/recoverycopy.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "qvcore/foundation/fileutils.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvwfixture.h"
#include "support/recoverynotices.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

std::string Head(const fs::path& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::string text(count, '\0');
  in.read(text.data(), static_cast<std::streamsize>(count));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

class RecoveryCopyTest : public QvwFixture {
 protected:
  RecoveryCopyTest() : home(fs::temp_directory_path() / FileUtils::RandomTempName()) {
    fs::create_directories(home);
    context.configFileName = home / "settings" / "Quavermint.toml";
    context.songFileName = home / "songs" / "waltz.qvw";
    song = NewSong();
  }
  ~RecoveryCopyTest() override { fs::remove_all(home); }

  [[nodiscard]] std::vector<fs::path> Folders() const {
    return {RecoveryCopy::Folder(context), home / "state" / "recovery"};
  }
  void AddStaves(int count) {
    for (int number = 1; number <= count; ++number) {
      auto [stave, clef, key] =
          MakeStave(&context, song, &notifier, &undoManager, 0, 2, 3, "S" + std::to_string(number),
                    false, false, 0, number, true, true, false, false);
      song->AddToList(stave);
      song->AddToList(clef, 2);
    }
  }

  fs::path home;
  std::shared_ptr<Song> song;
};

// Programs ended in the same second took the same name, and one song was written over another.
TEST_F(RecoveryCopyTest, ProgramsEndedAtTheSameMomentEachKeepTheirOwnCopy) {
  AddStaves(1);
  constexpr int kPrograms = 8;
  constexpr int kRounds = 3;
  std::size_t expected = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::array<int, 2> start{};
    ASSERT_EQ(::pipe(start.data()), 0);
    std::vector<pid_t> programs;
    for (int i = 0; i < kPrograms; ++i) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(start[1]);
        char go = 0;
        (void)::read(start[0], &go, 1);  // all begin when the pipe closes
        const auto copy = RecoveryCopy::Write(context, Folders());
        ::_exit(copy ? 0 : 1);
      }
      programs.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t pid : programs) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    expected += kPrograms;
  }
  std::set<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(Folders().front())) {
    if (entry.path().extension() == ".qvw") copies.insert(entry.path());
  }
  EXPECT_EQ(copies.size(), expected);
  const auto notices = TellAllNotices(Folders());
  EXPECT_EQ(notices.size(), expected) << "each copy is noted once";
  for (const fs::path& copy : copies) EXPECT_EQ(Head(copy, 11), "quaver mint") << copy;
  EXPECT_TRUE(TellAllNotices(Folders()).empty()) << "notices are taken once";
}

TEST_F(RecoveryCopyTest, ASongTheScoreFileCannotHoldIsKeptAsAMidiFile) {
  AddStaves(257);
  const auto copy = RecoveryCopy::Write(context, Folders());
  ASSERT_TRUE(copy) << copy.error().description;
  EXPECT_EQ(copy->extension(), ".mid");
  EXPECT_EQ(Head(*copy, 4), "MThd");
  const auto notices = TellAllNotices(Folders());
  ASSERT_EQ(notices.size(), 1U);
  EXPECT_NE(notices[0].find("kept as a MIDI file in " + copy->string()), std::string::npos)
      << notices[0];
}

// A settings folder that could not be written kept nothing: the next folder takes the copy,
// and the next start finds it there.
TEST_F(RecoveryCopyTest, AFolderThatCannotBeWrittenGivesWayToTheNext) {
  AddStaves(1);
  fs::create_directories(RecoveryCopy::Folder(context).parent_path());
  std::ofstream(RecoveryCopy::Folder(context)) << "a file where the folder would be";
  context.songFileName = home / (std::string(300, 'n') + ".qvw");
  const auto copy = RecoveryCopy::Write(context, Folders());
  ASSERT_TRUE(copy) << copy.error().description;
  EXPECT_EQ(copy->parent_path(), Folders().back());
  const auto notices = TellAllNotices(Folders());
  ASSERT_EQ(notices.size(), 1U);
  EXPECT_NE(notices[0].find("the song was kept in " + copy->string()), std::string::npos)
      << notices[0];
}

// The copy could not be written anywhere: the note that the edits are lost goes where one can
// be written, beside the copies or, where neither folder of the copies can be made, in the
// folder that would hold it; the next start tells it. Written in a process of its own, as the
// program writes it when it ends.
TEST_F(RecoveryCopyTest, ASongThatCouldNotBeKeptIsToldAtTheNextStart) {
  AddStaves(20);
  struct Case {
    const char* name;
    std::function<void()> prepare;
  };
  const std::vector<Case> cases{
      {"no folder of the copies can be made",
       [this] {
         for (const fs::path& folder : Folders()) {
           fs::create_directories(folder.parent_path());
           std::ofstream(folder) << "a file where the folder would be";
         }
       }},
      {"the disk is full",
       [] {
         // A file may grow to 2 KB: the note fits, the copy does not.
         constexpr rlim_t kRoom = 2048;
         const rlimit room{kRoom, kRoom};
         ::signal(SIGXFSZ, SIG_IGN);
         ::setrlimit(RLIMIT_FSIZE, &room);
       }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    fs::remove_all(home / "settings");
    fs::remove_all(home / "state");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      row.prepare();
      ::_exit(RecoveryCopy::Write(context, Folders()) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy was written";
    const auto notices = TellAllNotices(Folders());
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_NE(notices[0].find("the song could not be kept: "), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("The edits made since it was last saved are lost."),
              std::string::npos)
        << notices[0];
    EXPECT_TRUE(TellAllNotices(Folders()).empty()) << "notices are taken once";
  }
}

// A copy cut short (the program ended while writing it: past the bound, or, here, by a file
// size limit) left a truncated or empty file under a copy's name. Nothing is under one now,
// and the next start tells of no copy.
TEST_F(RecoveryCopyTest, ACopyCutShortLeavesNothingUnderACopysName) {
  struct Case {
    const char* name;
    int staves;
  };
  for (const Case& row : {Case{"score file", 20}, Case{"MIDI file", 257}}) {
    SCOPED_TRACE(row.name);
    fs::remove_all(home / "settings");
    fs::remove_all(home / "state");
    song = NewSong();
    AddStaves(row.staves);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      constexpr rlim_t kRoom = 16;  // less than any copy
      const rlimit room{kRoom, kRoom};
      ::signal(SIGXFSZ, SIG_DFL);
      ::setrlimit(RLIMIT_FSIZE, &room);
      (void)RecoveryCopy::Write(context, Folders());
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the copy was not cut";
    for (const fs::path& folder : Folders()) {
      std::error_code none;
      for (const auto& entry : fs::directory_iterator(folder, none))
        EXPECT_FALSE(entry.path().filename().string().starts_with("waltz")) << entry.path();
    }
    EXPECT_TRUE(TellAllNotices(Folders()).empty());
  }
}

// A run's notes are told as one answer, and a true one: its copy, when the copy was finished
// just as the run was given up for lost (noted before or after the loss), and the loss once
// however many places noted it.
TEST_F(RecoveryCopyTest, ARunIsToldOnceAndAsItEnded) {
  AddStaves(1);
  const std::string why = "the program did not keep it within 10 s of the signal";
  struct Case {
    const char* name;
    std::function<void()> end;
    const char* told;
  };
  const std::vector<Case> cases{
      {"kept, then given up",
       [&] {
         ASSERT_TRUE(RecoveryCopy::Write(context, Folders()));
         RecoveryCopy::NoteLost(Folders(), why);
       },
       "the song was kept in "},
      {"given up, then kept",
       [&] {
         RecoveryCopy::NoteLost(Folders(), why);
         ASSERT_TRUE(RecoveryCopy::Write(context, Folders()));
       },
       "the song was kept in "},
      {"lost, noted in two places",
       [&] {
         for (const fs::path& folder : Folders())
           ASSERT_TRUE(RecoveryCopy::NoteLostIn(folder, why));
       },
       "The edits made since it was last saved are lost."},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    fs::remove_all(home / "settings");
    fs::remove_all(home / "state");
    row.end();
    const auto notices = TellAllNotices(Folders());
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_NE(notices[0].find(row.told), std::string::npos) << notices[0];
  }
}

// The next start tells its notices one box at a time; one that ends with a box up (a signal,
// a logout) leaves every notice not yet answered for the start after it.
TEST_F(RecoveryCopyTest, ANoticeStaysUntilItsBoxIsAnswered) {
  AddStaves(1);
  ASSERT_TRUE(RecoveryCopy::Write(context, Folders()));
  ASSERT_TRUE(RecoveryCopy::Write(context, Folders()));
  const auto notices = RecoveryCopy::PendingNotices(Folders());
  ASSERT_EQ(notices.size(), 2U);
  EXPECT_EQ(RecoveryCopy::PendingNotices(Folders()).size(), 2U) << "read, none answered";
  RecoveryCopy::Told(Folders(), notices[0]);
  const auto rest = RecoveryCopy::PendingNotices(Folders());
  ASSERT_EQ(rest.size(), 1U);
  EXPECT_EQ(rest[0].text, notices[1].text);
  RecoveryCopy::Told(Folders(), rest[0]);
  EXPECT_TRUE(RecoveryCopy::PendingNotices(Folders()).empty());
  EXPECT_FALSE(fs::exists(Folders().front() / "recovered.txt")) << "every notice told";
}

// Every failure says what kind it was, as every other write does.
TEST_F(RecoveryCopyTest, ErrorsCarryTheirKind) {
  AddStaves(1);
  const fs::path folder = home / "copies";
  const fs::path victim = home / "victim.txt";
  std::ofstream(victim) << "kept";
  struct Case {
    const char* name;
    std::function<std::vector<fs::path>()> prepare;
    ErrorKind kind;
  };
  const std::vector<Case> cases{
      {"no folder", [] { return std::vector<fs::path>{}; }, ErrorKind::NotFound},
      {"a folder under a plain file",
       [&] {
         std::ofstream(home / "plain") << "not a folder";
         return std::vector<fs::path>{home / "plain" / "recovery"};
       },
       ErrorKind::NotFound},
      {"notes that are a folder",
       [&] {
         fs::create_directories(folder / "recovered.txt");
         return std::vector<fs::path>{folder};
       },
       ErrorKind::Io},
      {"notes that are a link",
       [&] {
         fs::create_directories(folder);
         fs::create_symlink(victim, folder / "recovered.txt");
         return std::vector<fs::path>{folder};
       },
       ErrorKind::Io},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    fs::remove_all(folder);
    const auto folders = row.prepare();
    const auto copy = RecoveryCopy::Write(context, folders);
    ASSERT_FALSE(copy);
    EXPECT_EQ(copy.error().kind, row.kind) << copy.error().description;
    // A copy nobody would be told of is not left behind.
    if (fs::is_directory(folder)) {
      for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().extension(), ".qvw") << entry.path();
    }
  }
  EXPECT_EQ(Head(victim, 100), "kept");
}

}  // namespace
}  // namespace qv::test
