// Every way a file can fail to open is told apart: the readers give the kind of failure and a
// reason that says where in the file the damage is, and the file commands show the user the
// file, the kind and the reason while the open song stays.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "qvcore/io/filefactory.h"
#include "qvcore/io/files/filehandlerfixture.h"
#include "qvcore/io/qvwformat.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Icon = io::IFileHandlerWindow::Icon;

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A file of that size which takes no room on disk, starting with the bytes given.
void WriteSparse(const fs::path& path, const Bytes& start, std::uintmax_t size) {
  WriteBytes(path, start);
  fs::resize_file(path, size);
}

Bytes Join(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// A format-1 header of one track at 96 ticks a crotchet, and an empty track chunk.
const Bytes kMidiHeader{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96};
const Bytes kEmptyTrack{'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};

constexpr const char* kNoPermission = "Permission denied";
constexpr const char* kNotMusic = "It is not a music file this program reads";
constexpr const char* kCutShort = "The file is cut short";
constexpr const char* kTooLarge = "The file is too large";

// A file that cannot be opened, the kind of failure its reader gives and a part of the reason.
struct BadFile {
  const char* name;
  const char* file;
  std::function<void(const fs::path&)> make;
  ErrorKind kind;
  std::string reason;
  const char* headline;           // what the user is told first
  bool needsPermissions = false;  // root reads a file whatever its permissions say
};

class OpenFailureTest : public FileHandlerFixture {
 protected:
  // The bytes of the song shown, saved as Save as saves it.
  Bytes SavedScore() {
    dialogs.answers.push_back(File("whole.qvw"));
    EXPECT_TRUE(handler->SaveAsWithDialog(FilterList::Type::Default, 77));
    const std::string text = Contents(File("whole.qvw"));
    return {text.begin(), text.end()};
  }

  // Reads the file with the reader its name chooses, as the file commands do.
  io::ReadResult Read(const fs::path& path) {
    const bool score = io::FileTypeFromExtension(path) != io::kMidiFile;
    const auto reader = io::MakeFileReader(score, &context, "Quavermint Solo");
    const auto factory = [this]() -> std::shared_ptr<ISong> {
      return MakeSong(&context, &notifier, &undoManager, *config, 240);
    };
    undoManager.Enable(false);
    auto read = reader->LoadFile(path, factory, 0, 0, false, nullptr);
    undoManager.Enable(true);
    return read;
  }

  // One of each failure, the score ones cut from or standing for a file of the song shown.
  std::vector<BadFile> BadFiles() {
    const Bytes score = SavedScore();
    const Bytes words{'s', 'o', 'm', 'e', ' ', 'w', 'o', 'r', 'd', 's', '\n'};
    Bytes noDivision = Join(kMidiHeader, kEmptyTrack);
    noDivision[12] = noDivision[13] = 0;
    const auto holding = [](const Bytes& bytes) {
      return [bytes](const fs::path& path) { WriteBytes(path, bytes); };
    };
    const auto locked = [](const Bytes& bytes) {
      return [bytes](const fs::path& path) {
        WriteBytes(path, bytes);
        fs::permissions(path, fs::perms::none);
      };
    };
    return {
        {"missing MIDI file", "gone.mid", [](const fs::path&) {}, ErrorKind::NotFound,
         "it does not exist", ""},
        {"missing score file", "gone.qvw", [](const fs::path&) {}, ErrorKind::NotFound,
         "it does not exist", ""},
        {"unreadable MIDI file", "locked.mid", locked(Join(kMidiHeader, kEmptyTrack)),
         ErrorKind::NoPermission, "you have no permission to read it", kNoPermission, true},
        {"unreadable score file", "locked.qvw", locked(score), ErrorKind::NoPermission,
         "you have no permission to read it", kNoPermission, true},
        {"folder", "folder.mid", [](const fs::path& path) { fs::create_directory(path); },
         ErrorKind::Unsupported, "it is a folder", kNotMusic},
        {"pipe", "pipe.qvw",
         [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         ErrorKind::Unsupported, "it is not a regular file", kNotMusic},
        {"text named .mid", "words.mid", holding(words), ErrorKind::Unsupported,
         "it is not a MIDI file (it does not begin with MThd)", kNotMusic},
        {"text named .qvw", "words.qvw", holding(words), ErrorKind::Unsupported,
         "it is not a score file", kNotMusic},
        {"MIDI header cut short", "header.mid",
         holding(Bytes(kMidiHeader.begin(), kMidiHeader.begin() + 10)), ErrorKind::Truncated,
         "it ends inside the MIDI header, at byte 10", kCutShort},
        {"MIDI cut before its track", "notrack.mid", holding(kMidiHeader), ErrorKind::Truncated,
         "it ends before its first track chunk, at byte 14", kCutShort},
        {"score cut short", "cut.qvw", holding(Bytes(score.begin(), score.end() - 9)),
         ErrorKind::Truncated, fmt::format("at byte {}", score.size() - 9), kCutShort},
        {"MIDI of division 0", "division.mid", holding(noDivision), ErrorKind::Malformed,
         "its division at byte 12 is unusable (0x0000)", "The file is damaged"},
        {"MIDI file too large", "huge.mid",
         [](const fs::path& path) {
           WriteSparse(path, kMidiHeader, (std::uintmax_t{1} << 30) + 1);
         },
         ErrorKind::OutOfRange, "it is larger than 1073741824 bytes", kTooLarge},
        {"score file too large", "huge.qvw",
         [score](const fs::path& path) { WriteSparse(path, score, io::qvw::kLargestFile + 1); },
         ErrorKind::OutOfRange, "it is larger than 268435456 bytes", kTooLarge},
    };
  }

  // Makes each bad file and calls the check with it and what its reader gave.
  void ForEachBadFile(
      const std::function<void(const BadFile&, const fs::path&, const io::ReadResult&)>& check) {
    for (const BadFile& row : BadFiles()) {
      SCOPED_TRACE(row.name);
      if (row.needsPermissions && ::geteuid() == 0) continue;
      const fs::path path = File(row.file);
      row.make(path);
      check(row, path, Read(path));
    }
  }
};

TEST_F(OpenFailureTest, EachReaderSaysWhatKindOfFailureStoppedItAndWhere) {
  MakeNamedSong("Mine");
  ForEachBadFile([](const BadFile& row, const fs::path&, const io::ReadResult& read) {
    EXPECT_FALSE(read.Succeeded());
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->kind, row.kind);
    EXPECT_NE(read.error->description.find(row.reason), std::string::npos)
        << read.error->description;
  });
}

TEST_F(OpenFailureTest, OpenShowsTheFileTheKindOfFailureAndTheReasonAndKeepsTheSong) {
  MakeNamedSong("Mine");
  const auto shown = context.song;
  ForEachBadFile([&](const BadFile& row, const fs::path& path, const io::ReadResult& read) {
    ASSERT_TRUE(read.error);
    window.boxes.clear();
    EXPECT_FALSE(handler->Open(path, FilterList::Type::Default, true, true));
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].icon, Icon::Error);
    EXPECT_EQ(window.boxes[0].text,
              row.kind == ErrorKind::NotFound
                  ? "Unable to open file " + path.string() + ". File no longer exists"
                  : fmt::format("Unable to open file {}. {}: {}. The song shown is unchanged.",
                                path.string(), row.headline, read.error->description));
    EXPECT_EQ(context.song, shown);
    EXPECT_EQ(CurrentTrackName(), "Mine");
  });
}

// Merge and a template for New used to fail without a word.
TEST_F(OpenFailureTest, AMergeOrATemplateThatCannotBeReadSaysWhy) {
  MakeNamedSong("Mine");
  const Bytes score = SavedScore();
  const fs::path cut = File("cut.qvw");
  WriteBytes(cut, Bytes(score.begin(), score.end() - 9));
  const auto why = Read(cut).error;
  ASSERT_TRUE(why);
  const std::string text =
      fmt::format("Unable to open file {}. {}: {}.", cut.string(), kCutShort, why->description);

  const auto shown = context.song;
  dialogs.answers = {cut};
  handler->CMMerge();
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].text, text + " The song shown is unchanged.");
  EXPECT_EQ(context.song, shown);
  EXPECT_EQ(CurrentTrackName(), "Mine");
  EXPECT_FALSE(undoManager.IsModified());

  window.boxes.clear();
  dialogs.answers = {cut};
  handler->CMFileNew();
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].text, text);
}

}  // namespace
}  // namespace qv::test
