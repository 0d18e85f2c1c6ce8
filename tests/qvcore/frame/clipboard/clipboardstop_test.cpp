// A termination signal while Copy or Cut of a large selection runs stops the command between two
// objects, as it stops Delete: the song is as it was before the command, the clipboard holds
// what it held or the whole selection, never part of it, and no box asks anything.
#include <gtest/gtest.h>
#include <signal.h>

#include <boost/signals2/connection.hpp>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "qvcore/foundation/runningoperation.h"
#include "qvcore/frame/clipboardcommands.h"
#include "qvcore/frame/editcommandsfixture.h"
#include "qvcore/frame/metafileexport.h"
#include "support/logcapture.h"
#include "support/memoryclipboard.h"
#include "support/terminationrequest.h"

namespace qv::test {
namespace {

constexpr int kSelectedNotes = 600;

class ClipboardStopTest : public EditCommandsTest {
 protected:
  ClipboardStopTest() {
    for (int n = 0; n < kSelectedNotes; ++n) notes.push_back(AddNote(n * 120 + 10, 30 + n % 12));
    clipboardCommands.Register(commands->GetRouter());
  }
  ~ClipboardStopTest() override { dispatcher.RunPending(); }

  // The score the clipboard holds.
  std::optional<std::vector<std::uint8_t>> Held() {
    const ScoreBytes held = clipboard.GetScore();
    return held ? std::optional(*held) : std::nullopt;
  }
  // The song's objects; the save flags, which the copy and the deletion set as they go, are
  // left out: no file holds them.
  State SongState() {
    song->ClearSaveFlags();
    return Snapshot();
  }
  void CopyTheFirstNote() {
    song->GetSelectList().DeselectAll();
    Select(notes.front());
    Run(cmd::Copy);
  }
  void SelectAll() {
    song->GetSelectList().DeselectAll();
    for (const auto& note : notes) Select(note);
  }

  std::vector<std::shared_ptr<Note>> notes;
  MemoryClipboard clipboard;
  EditCommandServices services{&context, &notifier, &messageBox, &commands->GetDisplayUpdates(),
                               nullptr,  {},        nullptr};
  MetafileExport picture{services, &clipboard};
  ClipboardCommands clipboardCommands{
      services,
      nullptr,
      &clipboard,
      &picture,
      &commands->GetEditCommands().GetTransformCommands().GetRegionCommands(),
      [this] { commands->GetEditCommands().GetUndoCommands().CMClear(); }};
};

TEST_F(ClipboardStopTest, ASignalDuringCopyOrCutLeavesTheSongAndTheClipboardSound) {
  // What the clipboard held before: one note.
  CopyTheFirstNote();
  const auto earlier = Held();
  ASSERT_TRUE(earlier);
  SelectAll();
  Run(cmd::Copy);
  const auto whole = Held();
  ASSERT_TRUE(whole && *whole != *earlier);

  const struct {
    const char* name;
    int id;
    bool halfwayThroughTheDeletion;  // else the signal comes as the command starts
    bool wholeOnTheClipboard;
  } rows[] = {
      {"Copy", cmd::Copy, false, false},
      {"Cut, while it renders", cmd::Cut, false, false},
      {"Cut, while it deletes", cmd::Cut, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CopyTheFirstNote();
    SelectAll();
    const State before = SongState();
    const auto entries = undoManager.GetUndo().UndoCount();
    const LogCapture log;
    const TerminationRequest request;
    std::set<const IPersistable*> deleted;
    const boost::signals2::scoped_connection watch =
        notifier.Subscribe([&](ActionType action, const IPersistable* object) {
          if (action == ActionType::Deleted && deleted.insert(object).second &&
              deleted.size() == notes.size() / 2)
            TerminationRequest::Now();
        });
    if (!row.halfwayThroughTheDeletion) TerminationRequest::Now();
    Run(row.id);
    EXPECT_EQ(deleted.size(), row.halfwayThroughTheDeletion ? notes.size() / 2 : 0U)
        << "the command did not stop at the next object";
    ExpectSame(SongState(), before, "the stopped command was not taken back");
    EXPECT_EQ(undoManager.GetUndo().UndoCount(), entries);
    const auto held = Held();
    EXPECT_TRUE(held == (row.wholeOnTheClipboard ? whole : earlier))
        << "the clipboard holds " << (held ? held->size() : 0) << " bytes, not the "
        << (row.wholeOnTheClipboard ? whole : earlier)->size() << " it held";
    EXPECT_TRUE(messageBox.shown.empty()) << "a stopped command shows no box";
    EXPECT_TRUE(log.Contains("stopped by signal")) << log.Text();
    EXPECT_FALSE(RunningOperation::Running());
  }
}

}  // namespace
}  // namespace qv::test
