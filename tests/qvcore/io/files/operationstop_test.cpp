// A termination signal while File > Open or File > Merge reads a file, or while the merge puts
// the file's music into the song, stops the command at its next object; the song shown is then
// the song as it was before (after the guard's undo of an open merge). A reader used outside
// such a command reads the whole file whatever has been requested. A save finishes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "filehandlerfixture.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/io/filefactory.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/musicobjectimpl.h"
#include "support/generatedmidi.h"
#include "support/tempfolder.h"
#include "support/terminationrequest.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kNotes = 4000;
constexpr std::size_t kStopAfter = 1000;

class OperationStopTest : public FileHandlerFixture {
 protected:
  OperationStopTest() {
    // Recording on once, as in the program, so that a read's UndoOff turns it off.
    undoManager.Enable(false);
    const auto bytes = QuaverFile(kNotes);
    std::ofstream(midi, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(handler->Open(midi, FilterList::Type::Default, false, false));
    EXPECT_TRUE(handler->SaveAs(score, FilterList::Type::Default, io::qvw::kSave));
    mine = MakeNamedSong("Mine");
    context.songFileName = File("mine.qvw");
  }

  // The song as a score file holds it.
  std::vector<std::uint8_t> SongBytes() {
    QV2FileWriter writer(&context, "Quavermint Solo");
    auto bytes = writer.SaveBytes(context.song.get(), 0, io::qvw::kSave, true, nullptr);
    EXPECT_TRUE(bytes);
    return bytes.value_or(std::vector<std::uint8_t>{});
  }

  // Requests the signal when the objects added to a song, the song shown or (`intoMine`
  // false) another, reach kStopAfter; they are counted in `added`.
  boost::signals2::scoped_connection StopAtObject(bool intoMine) {
    added = 0;
    return notifier.Subscribe([this, intoMine](ActionType action, const IPersistable* object) {
      const auto* music = dynamic_cast<const MusicObjectImpl*>(object);
      if (action != ActionType::Added || !music) return;
      if ((music->GetSongLink().lock() == mine) != intoMine) return;
      if (++added == kStopAfter) TerminationRequest::Now();
    });
  }

  const fs::path midi = File("large.mid");
  const fs::path score = File("large.qvw");
  std::shared_ptr<Song> mine;
  std::size_t added = 0;
};

// Outside a command (tools, tests) a reader reads the whole file, a signal requested or not.
TEST_F(OperationStopTest, OpenStoppedWhileReadingKeepsTheSongShown) {
  for (const auto& path : {midi, score}) {
    SCOPED_TRACE(path.filename().string());
    const auto before = SongBytes();
    const int loadsBefore = loads;
    const TerminationRequest request;
    const auto watch = StopAtObject(false);
    EXPECT_THROW(handler->Open(path, FilterList::Type::Default, true, true), StoppedBySignal);
    EXPECT_EQ(added, kStopAfter) << "the read did not stop at the next object";
    EXPECT_EQ(context.song, mine);
    EXPECT_EQ(context.GetSongFileName(), File("mine.qvw"));
    EXPECT_EQ(SongBytes(), before);
    EXPECT_EQ(loads - loadsBefore, 2) << "the display was left suppressed";
    EXPECT_TRUE(undoManager.IsEnabled());
    EXPECT_FALSE(RunningOperation::Running());

    const auto reader = io::MakeFileReader(io::FileTypeFromExtension(path) != io::kMidiFile,
                                           &context, "Quavermint");
    const auto read = reader->LoadFile(
        path, [this] { return MakeSong(&context, &notifier, &undoManager, *config, 240); }, 0, 0,
        false, nullptr);
    ASSERT_TRUE(read.Succeeded());
    EXPECT_EQ(read.counts.at("Note"), static_cast<std::uint64_t>(kNotes));
  }
}

// Stopped in its read, the merge has changed nothing; stopped while it puts the notes into the
// song, the undo of its open operation, as the user action guard does it, takes them out.
TEST_F(OperationStopTest, MergeStoppedWhileReadingOrMergingLeavesTheSongAsItWas) {
  const struct {
    const char* name;
    bool merging;  // the objects go into the song shown, not into the song read
  } cases[] = {{"read", false}, {"merge", true}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto before = SongBytes();
    const int loadsBefore = loads;
    const auto entries = undoManager.GetUndo().UndoCount();
    const TerminationRequest request;
    const auto watch = StopAtObject(row.merging);
    dialogs.answers.push_back(midi);
    EXPECT_THROW(handler->CMMerge(), StoppedBySignal);
    EXPECT_EQ(added, kStopAfter) << "the merge did not stop at the next object";
    EXPECT_EQ(loads - loadsBefore, 2) << "the display was not held back while the file was read";
    EXPECT_EQ(undoManager.GetUndo().UndoCount() > entries, row.merging);
    if (undoManager.GetUndo().UndoCount() > entries) mine->Undo();
    EXPECT_EQ(SongBytes(), before);
    EXPECT_FALSE(RunningOperation::Running());
  }
}

// The real writer, noting what the program is doing while it writes.
class NotingWriter final : public io::IFileWriter {
 public:
  NotingWriter(std::shared_ptr<io::IFileWriter> writer, std::vector<std::string>& doing)
      : writer_(std::move(writer)), doing_(doing) {}
  Expected<void> SaveFile(const std::shared_ptr<ISong>& song, const fs::path& path, Tick startTick,
                          int revision, bool wholeSong, const Filter* filter) override {
    doing_.push_back(RunningOperation::Current());
    return writer_->SaveFile(song, path, startTick, revision, wholeSong, filter);
  }

 private:
  std::shared_ptr<io::IFileWriter> writer_;
  std::vector<std::string>& doing_;
};

// A save runs as an operation of its own, so a signal waits for it rather than ending the
// program between writing the file and marking the song saved; no stop point is met on the
// way, so a save asked to end still writes the whole file and marks the song saved.
TEST_F(OperationStopTest, SavesFinishAsOperationsOfTheirOwn) {
  std::vector<std::string> doing;
  io::FileHandler files(
      &context, &notifier, &window, [] {}, [] {},
      {nullptr, [&doing](int kind, IQVContext* in, const std::string& caption) {
         return std::make_shared<NotingWriter>(io::MakeFileWriter(kind, in, caption), doing);
       }});
  const struct {
    const char* name;
    std::function<bool()> save;
    fs::path file;
    bool asks;  // the save dialog
  } cases[] = {
      {"Save As", [&] { return files.SaveAsWithDialog(FilterList::Type::Default, 77); },
       File("saved.qvw"), true},
      {"Save", [&] { return files.Save(); }, File("saved.qvw"), false},
      {"Save as Template", [&] { return files.SaveAsTemplate(FilterList::Type::Default); },
       File("template.qvw"), true},
  };
  const TerminationRequest request;
  TerminationRequest::Now();
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    Modify();
    doing.clear();
    if (row.asks) dialogs.answers.push_back(row.file);
    EXPECT_TRUE(row.save());
    EXPECT_EQ(doing, std::vector<std::string>{row.name});
    EXPECT_FALSE(undoManager.IsModified());
    const auto bytes = SongBytes();
    EXPECT_EQ(ReadFileBytes(row.file), std::string(bytes.begin(), bytes.end()));
  }
  EXPECT_FALSE(RunningOperation::Running());
}

}  // namespace
}  // namespace qv::test
