// Copy and Cut of every note of a song read from a MIDI file, as the menu runs them: the
// clipboard holds the same bytes for both, pinned by their hash, so that a change to how the
// copy is rendered or the notes are taken out that alters a byte of it shows here. Undo of the
// Cut gives the song back byte for byte, and Redo cuts the notes again. So does the undo of every
// edit of the table that takes out, moves or replaces objects of a whole song. A paste of a whole
// song posts no display update and keeps no undo state for each object it adds.

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "notifier/notifier.h"
#include "paths/testpaths.h"
#include "qvcore/context/statefactory.h"
#include "qvcore/edits/songmerge.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/frame/autolayoutcommand.h"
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
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/pagewalkindex.h"
#include "qvcore/model/song.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/records/displaysettings.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/generatedmidi.h"
#include "support/memoryclipboard.h"
#include "support/norulers.h"
#include "support/queuedispatcher.h"

namespace qv::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

constexpr int kSavedRevision = 77;

// FNV-1a over the bytes, as 16 hexadecimal digits.
std::string HashOf(const Bytes& bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3ULL;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// How two saves differ: their sizes and how many bytes differ.
std::string Difference(const Bytes& a, const Bytes& b) {
  std::size_t differing = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) differing += a[i] != b[i];
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", " +
         std::to_string(differing) + " bytes differ";
}

fs::path Bach(const char* name) { return TestDataDir() / "midi" / "tonejs-midi" / "bach" / name; }

Bytes FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), {});
}

// Auto Layout's options answered OK as they stand, with no progress box.
class AcceptedAutoLayout : public AutoLayoutCommand::IDialogs {
 public:
  bool RunAutoLayout(records::AutoLayoutArgs&) override { return true; }
  std::unique_ptr<IProcessDlg> OpenProgressBox() override { return nullptr; }
};

class ClipboardBytesTest : public ::testing::Test {
 protected:
  ClipboardBytesTest() {
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.config = config;
    context.pageSize = pageSize.get();
    context.stateFactory = &stateFactory;
    context.displaySettings = &displaySettings;
    context.pageDetails = &pageDetails;
  }
  ~ClipboardBytesTest() override {
    dispatcher.RunPending();
    if (context.song) context.song->GetSelectList().Reset();
  }

  void Read(const Bytes& midi) {
    context.song = ReadSong(midi);
    ASSERT_TRUE(context.song);
  }
  std::shared_ptr<ISong> ReadSong(const Bytes& midi) {
    MidiFileReader reader(&context, "Quavermint Solo");
    return reader
        .LoadBytes(
            midi, "song.mid",
            [this] {
              return MakeSong(&context, &notifier, &undoManager, *config,
                              context.GetCrotchetDuration());
            },
            0, nullptr)
        .song;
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
  // Every note copied, the selection let go and the marker put at the song's end.
  void CopyAllToTheEnd() {
    SelectAllNotes();
    Run("Copy", &ClipboardCommands::CMCopy);
    context.song->GetSelectList().Reset();
    stateFactory.GetEditState().markerPosition.tick = context.song->GetEndOfSongTick();
  }
  Bytes Held() {
    const ScoreBytes held = clipboard.GetScore();
    return held ? *held : Bytes{};
  }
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
  records::DisplaySettings displaySettings;
  NoRulers rulers;
  PageDetails pageDetails{&context, &notifier, &rulers, PageDetails::MeasureSource{}};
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
  AcceptedAutoLayout autoLayoutDialogs;
  AutoLayoutCommand autoLayout{services, &autoLayoutDialogs, {}, {}};
};

TEST_F(ClipboardBytesTest, CutHoldsWhatCopyHoldsAndUndoGivesTheSongBack) {
  const struct {
    const char* name;
    Bytes midi;
    const char* copied;  // the hash of the clipboard's bytes
  } rows[] = {
      {"bach_847", FileBytes(TestDataDir() / "midi" / "tonejs-midi" / "bach" / "bach_847.mid"),
       "34c4a7f3b1511a58"},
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

// Every edit of the table over a whole song read from a MIDI file, then Undo: the song saves as
// before, its lists in their order (a tempo that went and came back stands where it stood beside
// the time signature that stayed); Redo gives the edit's song again.
TEST_F(ClipboardBytesTest, UndoOfAWholeSongEditGivesTheSongBackAsSaved) {
  const fs::path keysInTracks =
      TestDataDir() / "midi" / "fixtures" / "keys-in-instrument-tracks.mid";
  const auto selectAll = [this] {
    ASSERT_TRUE(guard.Run("Select All", [&] { undo.CMSelectAll(); }));
  };
  const struct {
    const char* name;
    fs::path song;
    std::function<void()> prepare;
    std::function<void()> edit;
  } rows[] = {
      {"Select All, Cut", keysInTracks, selectAll,
       [this] { Run("Cut", &ClipboardCommands::CMCut); }},
      {"Select All, Delete", keysInTracks, selectAll,
       [this] { RunUndo("Delete", &UndoCommands::CMClear); }},
      {"Select All, Auto Layout", TestDataDir() / "midi" / "music21" / "test16.mid", selectAll,
       [this] { ASSERT_TRUE(guard.Run("Auto Layout", [&] { autoLayout.CMAutoLayout(); })); }},
      {"Select All, Cut, Paste", keysInTracks,
       [&] {
         selectAll();
         Run("Cut", &ClipboardCommands::CMCut);
       },
       [this] { Run("Paste", &ClipboardCommands::CMPaste); }},
      {"Select All, Copy, Ctrl+End, Paste", keysInTracks, [this] { CopyAllToTheEnd(); },
       [this] { Run("Paste", &ClipboardCommands::CMPaste); }},
      {"Merge", keysInTracks, [] {},
       [this] {
         const auto merged = ReadSong(FileBytes(Bach("bach_847.mid")));
         ASSERT_TRUE(guard.Run("Merge", [&] {
           context.song->StartNewOperation("Merge Song", kUndoableOperation);
           MergeSong(context.song, merged.get(), 0, 0, nullptr, &notifier, &undoManager);
         }));
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Read(FileBytes(row.song));
    row.prepare();
    const Bytes before = SavedSong();
    row.edit();
    const Bytes edited = SavedSong();
    ASSERT_FALSE(edited == before) << "the edit changed nothing";
    RunUndo("Undo", &UndoCommands::CMUndo);
    const Bytes undone = SavedSong();
    EXPECT_TRUE(undone == before) << "Undo did not give the song back: "
                                  << Difference(before, undone);
    RunUndo("Redo", &UndoCommands::CMRedo);
    const Bytes redone = SavedSong();
    EXPECT_TRUE(redone == edited) << "Redo did not make the edit again: "
                                  << Difference(edited, redone);
    context.song->GetSelectList().Reset();
    undoManager.GetUndo().Clear();
  }
}

// The index a page build keeps of each list follows every paste and its undo and redo: it
// never holds an object the list let go (a page built from it would draw a freed object).
TEST_F(ClipboardBytesTest, TheIndexOfEachListFollowsEveryPasteAndItsUndoAndRedo) {
  const auto lists = [this] {
    ISong& song = *context.song;
    return std::vector<const OrderedObjectList*>{&song.GetNoteList(), &song.GetExtrasList(),
                                                 &song.GetGlobalsList(), &song.GetKeySigList()};
  };
  const auto indexed = [&](const char* step) {
    SCOPED_TRACE(step);
    for (const OrderedObjectList* list : lists()) {
      std::vector<MusicObjectImpl*> listed;
      for (const auto& [key, object] : *list)
        if (auto* music = object->AsMusicObject()) listed.push_back(music);
      EXPECT_TRUE(PageWalkIndex::Of(*list)->Objects() == listed);
    }
  };
  const Bytes bach = FileBytes(Bach("bach_846.mid"));
  const Bytes orchestra =
      FileBytes(TestDataDir() / "midi" / "tonejs-midi" / "bartok" / "concerto_for_orchestra_1.mid");
  const struct {
    const char* name;
    const Bytes& song;
    Tick marker;  // where the paste lands; kNoTick: the song's end
    void (ClipboardCommands::*paste)();
  } rows[] = {
      {"Paste at the start", bach, 0, &ClipboardCommands::CMPaste},
      {"Paste at the end", bach, kNoTick, &ClipboardCommands::CMPaste},
      {"Replicate", bach, 0, &ClipboardCommands::CMReplicate},
      {"Paste at the start of 35 staves", orchestra, 0, &ClipboardCommands::CMPaste},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Read(row.song);
    indexed("read");
    ASSERT_TRUE(guard.Run("Select All", [&] { undo.CMSelectAll(); }));
    Run("Copy", &ClipboardCommands::CMCopy);
    stateFactory.GetEditState().markerPosition.tick =
        row.marker == kNoTick ? context.song->GetEndOfSongTick() : row.marker;
    Run(row.name, row.paste);
    indexed("pasted");
    RunUndo("Undo", &UndoCommands::CMUndo);
    indexed("undone");
    RunUndo("Redo", &UndoCommands::CMRedo);
    indexed("redone");
    RunUndo("Undo", &UndoCommands::CMUndo);
    indexed("undone again");
    context.song->GetSelectList().Reset();
    undoManager.GetUndo().Clear();
  }
}

// What a paste of a whole song at its end costs beside reading and listing its objects: the
// display is built again once rather than told of each object read or merged, and no merged
// object keeps its state for undo, which takes it out whole. Neither grows with the song.
class PasteCostTest : public ClipboardBytesTest {
 protected:
  struct Done {
    std::uint64_t displayUpdates = 0;
    std::uint64_t snapshots = 0;
    std::uint64_t staveBarsMeasured = 0;
    std::uint64_t chordTicksSought = 0;
  };
  static Done WorkSoFar() {
    return {WorkDone(Work::DisplayUpdatesPosted), WorkDone(Work::ChangeSnapshots),
            WorkDone(Work::StaveBarsMeasured), WorkDone(Work::ChordTicksSought)};
  }
  Done PasteAtTheEnd(int notes) {
    Read(QuaverFile(notes));
    CopyAllToTheEnd();
    const Done before = WorkSoFar();
    Run("Paste", &ClipboardCommands::CMPaste);
    EXPECT_EQ(context.song->GetNoteList().size(), static_cast<std::size_t>(2 * notes));
    undoManager.GetUndo().Clear();
    const Done after = WorkSoFar();
    return {after.displayUpdates - before.displayUpdates, after.snapshots - before.snapshots,
            after.staveBarsMeasured - before.staveBarsMeasured,
            after.chordTicksSought - before.chordTicksSought};
  }
};

TEST_F(PasteCostTest, APasteAtTheEndPostsNoUpdateAndKeepsNoSnapshotForEachObject) {
  const Done small = PasteAtTheEnd(240);
  const Done large = PasteAtTheEnd(960);
  EXPECT_LE(large.displayUpdates, small.displayUpdates) << "display updates posted";
  EXPECT_LE(large.snapshots, small.snapshots) << "states kept for undo";
}

// The clefs pasted over those the staves start with leave the key signatures behind them in
// place: the key of no stave changes, so no bar of the song is measured for what its notes
// sound, only the bars the paste fills.
TEST_F(PasteCostTest, APasteAtTheEndMeasuresOnlyTheBarsItFills) {
  constexpr int kNotes = 960;
  constexpr int kQuaversABar = 8;
  const Done done = PasteAtTheEnd(kNotes);
  EXPECT_LE(done.staveBarsMeasured, static_cast<std::uint64_t>(kNotes / kQuaversABar));
}

// The chords of the ticks a paste fills are found in one walk of the notes from the first of
// them: no tick's notes are looked up apart, however long the paste.
TEST_F(PasteCostTest, APasteAtTheEndFindsTheChordsOfItsTicksInOneWalk) {
  const Done small = PasteAtTheEnd(240);
  const Done large = PasteAtTheEnd(960);
  EXPECT_LE(large.chordTicksSought, small.chordTicksSought) << "ticks looked up apart";
}

// Undo records each object a paste adds and each it takes the place of (every stave's clef at
// the start), and the operation's name: nothing for the objects listed behind those replaced,
// which stay where they are.
TEST_F(PasteCostTest, APasteRecordsOnlyWhatItAddsAndReplaces) {
  constexpr int kNotes = 960;
  const auto listed = [this] {
    const ISong& song = *context.song;
    return song.GetNoteList().size() + song.GetExtrasList().size() + song.GetGlobalsList().size() +
           song.GetKeySigList().size();
  };
  for (const int tracks : {4, 16}) {
    SCOPED_TRACE(tracks);
    Read(QuaverFile(kNotes, tracks));
    CopyAllToTheEnd();
    const std::size_t before = listed();
    const std::uint64_t recorded = undoManager.GetUndo().UndoCount();
    Run("Paste", &ClipboardCommands::CMPaste);
    const std::size_t replaced = context.song->GetStaves().size();
    EXPECT_EQ(undoManager.GetUndo().UndoCount() - recorded, listed() - before + 2 * replaced + 1);
    undoManager.GetUndo().Clear();
  }
}

}  // namespace
}  // namespace qv::test
