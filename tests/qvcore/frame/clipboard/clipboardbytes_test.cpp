// Copy and Cut of every note of a song read from a MIDI file, as the menu runs them: the
// clipboard holds the same bytes for both, pinned by their hash, so that a change to how the
// copy is rendered or the notes are taken out that alters a byte of it shows here. Undo of the
// Cut gives the song back byte for byte, and Redo cuts the notes again.

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "notifier/notifier.h"
#include "paths/testpaths.h"
#include "qvcore/context/statefactory.h"
#include "qvcore/foundation/config.h"
#include "qvcore/frame/clipboardcommands.h"
#include "qvcore/frame/displayupdates.h"
#include "qvcore/frame/editcommandservices.h"
#include "qvcore/frame/metafileexport.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/frame/regioncommands.h"
#include "qvcore/frame/undocommands.h"
#include "qvcore/frame/useractionguard.h"
#include "qvcore/io/midifilereader.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/song.h"
#include "qvcore/model/undomanager.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/generatedmidi.h"
#include "support/memoryclipboard.h"
#include "support/queuedispatcher.h"

namespace qv::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kSavedRevision = 77;

// FNV-1a over the bytes, as 16 hexadecimal digits.
std::string HashOf(const Bytes& bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3ULL;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

Bytes FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), {});
}

class ClipboardBytesTest : public ::testing::Test {
 protected:
  ClipboardBytesTest() {
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.config = config;
    context.pageSize = pageSize.get();
    context.stateFactory = &stateFactory;
  }
  ~ClipboardBytesTest() override {
    dispatcher.RunPending();
    if (context.song) context.song->GetSelectList().Reset();
  }

  void Read(const Bytes& midi) {
    MidiFileReader reader(&context, "Quavermint Solo");
    context.song = reader
                       .LoadBytes(
                           midi, "song.mid",
                           [this] {
                             return MakeSong(&context, &notifier, &undoManager, *config,
                                             context.GetCrotchetDuration());
                           },
                           0, nullptr)
                       .song;
    ASSERT_TRUE(context.song);
  }
  void SelectAllNotes() {
    SelectedObjects notes;
    for (const auto& [key, object] : context.song->GetNoteList())
      if (auto note = std::dynamic_pointer_cast<MusicObjectImpl>(object)) notes.push_back(note);
    context.song->GetSelectList().Swap(notes);
  }
  void Run(const char* name, void (ClipboardCommands::*command)()) {
    ASSERT_TRUE(guard.Run(name, [&] { (commands.*command)(); }));
    dispatcher.RunPending();
  }
  void RunUndo(const char* name, void (UndoCommands::*command)()) {
    ASSERT_TRUE(guard.Run(name, [&] { (undo.*command)(); }));
    dispatcher.RunPending();
  }
  Bytes Held() { return clipboard.GetScore().value_or(Bytes{}); }
  Bytes SavedSong() {
    return QV2FileWriter(&context, "Quavermint Solo")
        .SaveBytes(context.song.get(), 0, kSavedRevision, true, nullptr)
        .value();
  }

  FakeContext context;
  Notifier notifier;
  FakeDisplayList displayList;
  std::shared_ptr<Config> config = std::make_shared<Config>(nullptr);
  std::shared_ptr<PageSize> pageSize = PageSize::Create();
  StateFactory stateFactory;
  UndoManager undoManager{&context};
  RecordingMessageBox messageBox;
  QueueDispatcher dispatcher;
  DisplayUpdates displayUpdates{&context, &notifier, &dispatcher};
  EditCommandServices services{&context, &notifier, &messageBox, &displayUpdates,
                               nullptr,  {},        nullptr};
  MemoryClipboard clipboard;
  MetafileExport picture{services, &clipboard};
  RegionCommands regions{&context};
  UndoCommands undo{services, nullptr};
  UserActionGuard guard{&context, &messageBox, nullptr, &displayUpdates};
  ClipboardCommands commands{services, nullptr,  &clipboard,
                             &picture, &regions, [this] { undo.CMClear(); }};
};

TEST_F(ClipboardBytesTest, CutHoldsWhatCopyHoldsAndUndoGivesTheSongBack) {
  const struct {
    const char* name;
    Bytes midi;
    const char* copied;  // the hash of the clipboard's bytes
  } rows[] = {
      {"bach_847", FileBytes(TestDataDir() / "midi" / "tonejs-midi" / "bach" / "bach_847.mid"),
       "94d20311107660e6"},
      {"quavers", QuaverFile(10000), "13c616a6cccc68b9"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Read(row.midi);
    const std::size_t notes = context.song->GetNoteList().size();
    const Bytes song = SavedSong();
    SelectAllNotes();
    Run("Copy", &ClipboardCommands::CMCopy);
    const Bytes copied = Held();
    EXPECT_EQ(HashOf(copied), row.copied);

    Run("Cut", &ClipboardCommands::CMCut);
    EXPECT_TRUE(Held() == copied) << "Cut put other bytes on the clipboard than Copy";
    EXPECT_LT(context.song->GetNoteList().size(), notes);
    const Bytes cut = SavedSong();

    RunUndo("Undo", &UndoCommands::CMUndo);
    EXPECT_TRUE(SavedSong() == song) << "Undo did not give the song back";
    RunUndo("Redo", &UndoCommands::CMRedo);
    EXPECT_TRUE(SavedSong() == cut) << "Redo did not cut again";
    EXPECT_TRUE(Held() == copied);
    context.song->GetSelectList().Reset();
    undoManager.GetUndo().Clear();
  }
}

}  // namespace
}  // namespace qv::test
