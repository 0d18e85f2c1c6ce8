/*
 * Checks the functions that decide whether a command is enabled, what its menu text says and
 * whether it is checked. Each takes a command state and fills it in from the song's undo engine,
 * the play model, the selection, the clipboard and a callback telling whether an operation is
 * running. The tests change these sources and ask again, so an enabler must read them afresh on
 * every call.
 */
#include "qvcore/frame/sharedenablers.h"

#include <gtest/gtest.h>

#include "framefixture.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/acceleratortables.h"
#include "qvcore/frame/menubar.h"

namespace qv::test {
namespace {

class SharedEnablersTest : public FrameFixture {
 protected:
  // Takes a pointer to the enabler and starts from a new state, so nothing set by an earlier call
  // can leak into a comparison.
  CommandState Run(void (SharedEnablers::*enabler)(CommandState&) const) const {
    CommandState state;
    (enablers.*enabler)(state);
    return state;
  }
  // An operation under the name that changed one object.
  void Edit(const std::string& name) {
    // The operation has to be open before the value changes, so that the change is filed under
    // this name. Adding one makes sure that the value really differs.
    song->StartNewOperation(name, kUndoableOperation);
    object->SetValue(object->GetValue() + 1);
  }

  bool busy = false;
  // The callback reads the member at call time, which lets a test switch busy after the enablers
  // are built.
  SharedEnablers enablers{&context, &host, [this] { return busy; }};
  // Added to the song while the fixture is being built, before a test opens an operation, so the
  // first Undo check still finds nothing to undo.
  std::shared_ptr<TestMusicObject> object = [this] {
    auto made = Object(0, 60);
    song->AddToList(made);
    return made;
  }();
};

TEST_F(SharedEnablersTest, UndoNamesTheOperationAndRedoNeedsAWholeOperation) {
  EXPECT_EQ(Run(&SharedEnablers::CEUndo), (CommandState{false, "Undo\tCtrl+Z", {}}));
  Edit("Quantise");
  EXPECT_EQ(Run(&SharedEnablers::CEUndo), (CommandState{true, "Undo Quantise\tCtrl+Z", {}}));
  EXPECT_EQ(Run(&SharedEnablers::CERedo), (CommandState{false, "Redo\tCtrl+Y", {}}));

  song->Undo();
  // Undoing an edit of a single object leaves just enough entries to count as a whole operation,
  // the smallest case in which Redo is enabled.
  ASSERT_EQ(Engine().RedoCount(), kSmallestRedo);
  EXPECT_EQ(Run(&SharedEnablers::CERedo), (CommandState{true, "Redo Quantise\tCtrl+Y", {}}));

  // There is an operation to redo at this point, so only the player can be what disables the
  // command.
  playModel.playing = true;
  EXPECT_FALSE(Run(&SharedEnablers::CEUndo).enabled);
  EXPECT_FALSE(Run(&SharedEnablers::CERedo).enabled);
  playModel.playing = false;
  context.song = nullptr;
  EXPECT_FALSE(Run(&SharedEnablers::CERedo).enabled);
}

TEST_F(SharedEnablersTest, RedoOfFewerThanThreeEntriesStaysDisabledButNamed) {
  song->StartNewOperation("Empty", kUndoableOperation);
  song->StartNewOperation("Next", kUndoableOperation);
  song->Undo();  // a lone marker and its closing copy
  ASSERT_LT(Engine().RedoCount(), kSmallestRedo);
  // Shows that redo is disabled by the threshold and not by an empty list; the text still names
  // the operation.
  ASSERT_FALSE(Engine().IsRedoEmpty());
  const CommandState redo = Run(&SharedEnablers::CERedo);
  EXPECT_FALSE(redo.enabled);
  EXPECT_EQ(redo.text, "Redo " + Engine().GetRedoName() + "\tCtrl+Y");
}

TEST_F(SharedEnablersTest, IdleSelectionAndPasteFollowPlayerAndOperation) {
  struct Case {
    const char* name;
    bool playing, recording, busy, selected, clipboard;
    bool idle, hasSelection, canPaste;
  };
  // The first five flags are the inputs and the last three the expected results. The last three
  // rows keep a selection and a filled clipboard, so that playing, recording or the running
  // operation alone accounts for the disabled commands.
  const Case cases[] = {
      {"idle, nothing selected", false, false, false, false, false, true, false, false},
      {"selection and clipboard", false, false, false, true, true, true, true, true},
      {"playing", true, false, false, true, true, false, false, false},
      {"recording", false, true, false, true, true, false, false, false},
      {"auto layout runs", false, false, true, true, true, false, false, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    playModel.playing = row.playing;
    playModel.recording = row.recording;
    busy = row.busy;
    host.clipboardHoldsScore = row.clipboard;
    song->GetSelectList().DeselectAll();
    if (row.selected) Select(object);
    EXPECT_EQ(Run(&SharedEnablers::CEIdle).enabled, row.idle);
    EXPECT_EQ(Run(&SharedEnablers::CEHasSelection).enabled, row.hasSelection);
    EXPECT_EQ(Run(&SharedEnablers::CECanPaste).enabled, row.canPaste);
  }
}

TEST_F(SharedEnablersTest, UndoRedoPlayPauseAndRecordFollowOnlyThePlayer) {
  Edit("Quantise");
  // Stays set to the end of the test: a running operation must not affect undo or the player
  // commands, though it does disable the idle check in the last line.
  busy = true;
  EXPECT_TRUE(Run(&SharedEnablers::CEUndo).enabled);
  EXPECT_EQ(Run(&SharedEnablers::CEPlay), (CommandState{true, "&Play\tCtrl+L", {}}));
  EXPECT_FALSE(Run(&SharedEnablers::CEPause).enabled);
  EXPECT_TRUE(Run(&SharedEnablers::CERecord).enabled);

  playModel.playing = true;
  context.playerStatus = 0;
  EXPECT_EQ(Run(&SharedEnablers::CEPlay), (CommandState{true, "&Stop\tCtrl+L", {}}));
  EXPECT_EQ(Run(&SharedEnablers::CEPause), (CommandState{true, "&Pause\tCtrl+U", {}}));
  EXPECT_FALSE(Run(&SharedEnablers::CERecord).enabled);
  playModel.paused = true;
  EXPECT_EQ(Run(&SharedEnablers::CEPause), (CommandState{true, "&Resume\tCtrl+U", {}}));

  // Playing is still set, so recording has to override the Stop state that was enabled a moment
  // ago.
  playModel.recording = true;
  EXPECT_FALSE(Run(&SharedEnablers::CEPlay).enabled);
  // Without a play model the player commands are disabled instead of the pointer being followed.
  host.playModel = nullptr;
  EXPECT_FALSE(Run(&SharedEnablers::CEPlay).enabled);
  EXPECT_FALSE(Run(&SharedEnablers::CEPause).enabled);
  EXPECT_FALSE(Run(&SharedEnablers::CERecord).enabled);
  EXPECT_EQ(Run(&SharedEnablers::CEIdle).enabled, false);  // busy
}

// Each text an enabler gives names keys that run its own command.
TEST_F(SharedEnablersTest, EnablerTextsNameTheKeysOfTheirCommand) {
  // Play and Pause appear twice because their text changes with the player's state, and both texts
  // must name the same key.
  const std::pair<int, std::string_view> texts[] = {
      {cmd::Undo, "Undo\tCtrl+Z"},  {cmd::Redo, "Redo\tCtrl+Y"},    {cmd::Play, "&Play\tCtrl+L"},
      {cmd::Play, "&Stop\tCtrl+L"}, {cmd::Pause, "&Pause\tCtrl+U"}, {cmd::Pause, "&Resume\tCtrl+U"},
  };
  for (const auto& [id, text] : texts) {
    SCOPED_TRACE(std::string(text));
    bool found = false;
    for (const Accelerator& accelerator : AcceleratorTable(kMainAccelerators)) {
      // A command may have several keys in the table; one that matches the text is enough.
      found |= accelerator.command == id && KeyText(accelerator.stroke) == MenuTextKeys(text);
    }
    EXPECT_TRUE(found);
  }
}

TEST_F(SharedEnablersTest, AlwaysCheckedEnablesAndChecks) {
  // Starts disabled and without a check state, so both have to be set by the call.
  CommandState state{false, {}, {}};
  SharedEnablers::CEAlwaysChecked(state);
  EXPECT_EQ(state, (CommandState{true, {}, true}));
}

}  // namespace
}  // namespace qv::test
