/*
 * Drives the frame's commands through Run and Enable on the fixture's fakes, then reads what
 * reached the song, the page, the host and the message box. Most failure tests put a throwing
 * handler on the router and check that the edit is rolled back and reported. Run answers whether a
 * command was handled, not whether it succeeded, so a failed command still gives true. The last
 * test binds the other command sets to the same router and looks for gaps in the command table.
 */
#include "qvcore/frame/framecommands.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <stdexcept>

#include "common/loglines.h"
#include "framefixture.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/frame/autolayoutcommand.h"
#include "qvcore/frame/clipboardcommands.h"
#include "qvcore/frame/iclipboard.h"
#include "qvcore/frame/metafileexport.h"
#include "qvcore/frame/printcommands.h"
#include "qvcore/frame/settingsnavigationcommands.h"
#include "settings/settingsservices.h"
#include "support/fakepagewindow.h"
#include "support/logcapture.h"
#include "support/memoryclipboard.h"

namespace qv::test {
namespace {

class FrameCommandsTest : public FrameFixture {
 protected:
  // This body runs after commands has been built, so the commands can reach the page only by
  // asking the context later, when a command runs.
  FrameCommandsTest() { context.pageWindow = &page; }

  // Puts the object into the song before a test starts its own operation, so a rollback of that
  // operation has to restore the value and not remove the object. The tests count on a starting
  // value of 0.
  std::shared_ptr<TestMusicObject> Added() {
    auto object = Object(0, 60);
    song->AddToList(object);
    return object;
  }

  FakePageWindow page;
  FrameCommands commands{Services()};
};

// The handler changes the edit mode from 0 to 2, turns bulk moving on and sets the value to 5
// before it throws. All three must come back, and the redo list must stay empty, so the user
// cannot redo a half-finished edit.
TEST_F(FrameCommandsTest, AFailingCommandIsReportedOnceAndLeavesTheSongAsItWas) {
  const auto object = Added();
  context.SetEditMode(0);
  // Quantise already has a handler from FrameCommands, and binding a command twice throws, so the
  // test replaces it rather than setting it.
  commands.GetRouter().ReplaceHandler(cmd::Quantise, [&](int) {
    song->StartNewOperation("Quantise", kUndoableOperation);
    context.SetEditMode(2);
    context.SetBulkMoving(true);
    object->SetValue(5);
    throw std::runtime_error("no notes to quantise");
  });
  EXPECT_TRUE(commands.Run(cmd::Quantise));
  EXPECT_EQ(object->GetValue(), 0);
  EXPECT_EQ(context.GetEditMode(), 0);
  EXPECT_FALSE(context.IsBulkMoving());
  EXPECT_TRUE(Engine().IsRedoEmpty());
  ASSERT_EQ(messageBox.shown.size(), 1U);
  // The box uses the command's label, which ends in dots, and not the operation name "Quantise"
  // given to the undo manager.
  EXPECT_EQ(messageBox.shown[0].text, "Quantise... failed: no notes to quantise");
  EXPECT_EQ(messageBox.shown[0].style, 0x10U);
}

// A termination signal that stopped the action leaves the song as it was before it, as a failure
// does, but asks nothing: the program is ending, and keeps the song once the action is gone.
class StoppedActionTest : public FrameCommandsTest {};

TEST_F(StoppedActionTest, AnActionStoppedByASignalLeavesTheSongAsItWasWithoutABox) {
  const auto object = Added();
  // Must exist before the command runs, or the line written while it is being stopped would not be
  // caught.
  const LogCapture log;
  commands.GetRouter().ReplaceHandler(cmd::Quantise, [&](int) {
    song->StartNewOperation("Quantise", kUndoableOperation);
    context.SetBulkMoving(true);
    object->SetValue(5);
    // Takes the same rollback as an ordinary exception, but the report goes to the log instead of
    // a box.
    throw StoppedBySignal(SIGINT, "Quantise");
  });
  EXPECT_TRUE(commands.Run(cmd::Quantise));
  EXPECT_EQ(object->GetValue(), 0);
  EXPECT_FALSE(context.IsBulkMoving());
  EXPECT_TRUE(Engine().IsRedoEmpty());
  EXPECT_TRUE(messageBox.shown.empty());
  EXPECT_TRUE(log.Contains(fmt::format(loglines::kOperationStopped, "Quantise...", SIGINT)))
      << log.Text();
}

// The handler fails without starting an operation, so a rollback here would wrongly take back the
// user's previous edit. The value 3 and the undo name "Earlier" show that it is kept.
TEST_F(FrameCommandsTest, AFailureBeforeAnyEditUndoesNothing) {
  const auto object = Added();
  song->StartNewOperation("Earlier", kUndoableOperation);
  object->SetValue(3);
  // SetHandler is enough because FrameCommands leaves CopyPage unbound. The thrown int is not a
  // std::exception and carries no message, hence "unknown error" in the box.
  commands.GetRouter().SetHandler(cmd::CopyPage, [](int) { throw 42; });
  EXPECT_TRUE(commands.Run(cmd::CopyPage));
  EXPECT_EQ(object->GetValue(), 3);
  EXPECT_EQ(Engine().GetUndoName(), "Earlier");
  ASSERT_EQ(messageBox.shown.size(), 1U);
  EXPECT_EQ(messageBox.shown[0].text, "Copy Page failed: unknown error");
}

// Here the guard is called directly with a name and an action. Unlike the router's Run, it returns
// false when the action throws and true when it finishes, so the caller can tell the difference.
TEST_F(FrameCommandsTest, ActionsOutsideTheMenusTakeTheSameGuard) {
  const auto object = Added();
  const UserActionGuard& guard = commands.GetActionGuard();
  EXPECT_FALSE(guard.Run("Delete Track", [&] {
    song->StartNewOperation("Delete Track", kUndoableOperation);
    object->SetValue(5);
    throw std::runtime_error("disk on fire");
  }));
  EXPECT_EQ(object->GetValue(), 0);
  EXPECT_TRUE(Engine().IsRedoEmpty());
  EXPECT_TRUE(guard.Run("Status line text", [] {}));
  ASSERT_EQ(messageBox.shown.size(), 1U);
  EXPECT_EQ(messageBox.shown[0].text, "Delete Track failed: disk on fire");
  EXPECT_EQ(messageBox.shown[0].style, 0x10U);
}

// The commands other layers bind are not handled here, and no box stands in for them.
TEST_F(FrameCommandsTest, ACommandOfAnotherLayerIsLeftUnhandledWithoutABox) {
  // False means that no handler was found; a handler that fails would give true and a box.
  EXPECT_FALSE(commands.Run(cmd::CopyPage));
  EXPECT_FALSE(commands.Run(cmd::CycleNoteType));
  EXPECT_TRUE(messageBox.shown.empty());
}

// Redraw repaints from the display list as it is, while Refresh also marks the list for
// rebuilding. Both invalidate the page, which gives the two entries in invalidations.
TEST_F(FrameCommandsTest, RoutingLayerCommands) {
  EXPECT_TRUE(commands.Run(cmd::Redraw));
  EXPECT_FALSE(displayList.NeedsRebuild());
  EXPECT_TRUE(commands.Run(cmd::Refresh));
  EXPECT_TRUE(displayList.NeedsRebuild());
  EXPECT_EQ(page.invalidations, (std::vector<bool>{true, true}));
  EXPECT_TRUE(commands.Run(cmd::PrinterSetup));
  EXPECT_EQ(host.printerSetups, 1);
  EXPECT_TRUE(commands.Run(cmd::Exit));
  EXPECT_EQ(host.closes, 1);
  EXPECT_TRUE(commands.Run(cmd::About));
  ASSERT_EQ(host.abouts.size(), 1U);
  EXPECT_EQ(host.abouts[0].buildLine, "Build No 192");
  EXPECT_TRUE(commands.Run(cmd::CascadePalettes));
  EXPECT_EQ(host.cascades, 1);
  EXPECT_TRUE(messageBox.shown.empty());
}

// The fixture passes a folder that does not exist. The command counts as handled, and the error
// reaches the user in a box.
TEST_F(FrameCommandsTest, HelpWithoutItsFolderReportsTheMissingPath) {
  EXPECT_TRUE(commands.Run(cmd::ViewHelp));
  ASSERT_EQ(messageBox.shown.size(), 1U);
  EXPECT_EQ(messageBox.shown[0].text, "Error starting help: Path not found");
}

// Playing disables New and Merge but leaves Save enabled. Open still counts as handled during play
// and shows no box.
TEST_F(FrameCommandsTest, FileCommandsWaitForTheFileHandlerAndFollowThePlayer) {
  EXPECT_TRUE(commands.Enable(cmd::FileNew)->enabled);
  playModel.playing = true;
  EXPECT_FALSE(commands.Enable(cmd::FileNew)->enabled);
  EXPECT_FALSE(commands.Enable(cmd::Merge)->enabled);
  EXPECT_TRUE(commands.Enable(cmd::FileSave)->enabled);
  EXPECT_TRUE(commands.Run(cmd::FileOpen));
  EXPECT_TRUE(messageBox.shown.empty());
}

// The exception stops at Enable and becomes a disabled state with no other values set, so one
// broken enabler cannot break the update of a menu.
TEST_F(FrameCommandsTest, AnEnablerThatFailsDisablesItsItem) {
  commands.GetRouter().SetEnabler(EnablerKind::Idle,
                                  [](int, CommandState&) { throw std::logic_error("broken"); });
  EXPECT_EQ(commands.Enable(cmd::HideSelected), (CommandState{false, std::nullopt, std::nullopt}));
}

// Without the debug level UseNewGraphics has neither a handler nor a state, so Run gives false and
// Enable gives nothing. The level is set before a second FrameCommands is built, so that one is
// constructed with it.
TEST_F(FrameCommandsTest, DebugLevelAddsTheDebugEntriesAndSilences32827) {
  EXPECT_FALSE(commands.Run(cmd::UseNewGraphics));
  EXPECT_FALSE(commands.Enable(cmd::UseNewGraphics));
  context.debugLevel = 1;
  FrameCommands debug(Services());
  int flips = 0;
  debug.GetRouter().ReplaceHandler(cmd::FlipTickDisplay, [&](int) { ++flips; });
  EXPECT_TRUE(debug.Run(cmd::FlipTickDisplay));
  // Run reported the command as handled, yet the replacement handler was not called.
  EXPECT_EQ(flips, 0);
  // The command flips the flag, so the check for false below means something only if it starts as
  // true.
  ASSERT_TRUE(flags.useNewGraphics);
  EXPECT_TRUE(debug.Run(cmd::UseNewGraphics));
  EXPECT_FALSE(flags.useNewGraphics);
  EXPECT_EQ(debug.Enable(cmd::UseNewGraphics), (CommandState{true, std::nullopt, false}));
  EXPECT_EQ(debug.Enable(cmd::FilterObjectExtents),
            (CommandState{true, std::nullopt, std::nullopt}));
  EXPECT_FALSE(debug.Enable(cmd::ShowObjectExtents));
}

// Every command set the main window binds, on one router as the window binds them: a command
// bound twice, or a handler bound to an id that runs none, throws while binding; a command
// left without a handler would do nothing.
TEST_F(FrameCommandsTest, EveryCommandOfTheTableHasExactlyOneHandler) {
  // Both levels are tried because level 1 adds entries. Each pass builds a new router, since
  // registering the sets again on the old one would bind commands twice.
  for (const int debugLevel : {0, 1}) {
    SCOPED_TRACE(debugLevel);
    context.debugLevel = debugLevel;
    FrameCommands frame(Services());
    CommandRouter& router = frame.GetRouter();
    SettingsFakes settingsFakes;
    SettingsNavigationCommands settings(settingsFakes.Services(context, notifier));
    test::UnavailableClipboard clipboard;
    // Several services are null, which is enough here: the handlers are bound but none is run.
    const EditCommandServices services{&context, &notifier, &messageBox, &frame.GetDisplayUpdates(),
                                       nullptr,  {},        nullptr};
    MetafileExport picture(services, &clipboard);
    ClipboardCommands clipboardCommands(
        services, nullptr, &clipboard, &picture,
        &frame.GetEditCommands().GetTransformCommands().GetRegionCommands(), [] {});
    PrintCommands print(services, nullptr);
    AutoLayoutCommand autoLayout(services, nullptr, [](bool) {}, {});
    ASSERT_NO_THROW({
      settings.Register(router);
      picture.Register(router);
      clipboardCommands.Register(router);
      print.Register(router);
      autoLayout.Register(router);
    });
    // The throw check above finds duplicates; this loop finds the opposite, table rows that nobody
    // bound.
    for (const CommandRow& row : CommandTable()) {
      EXPECT_FALSE(router.LacksHandler(row.id)) << row.id << " " << row.handler;
    }
  }
}

}  // namespace
}  // namespace qv::test
