/*
 * Mode commands change fields of the shared context or the control flags, and the tests set a
 * starting value there, run a command and read the field back. Where the score's look depends on
 * the mode, the display list must also be marked for a rebuild, and it must stay unmarked when a
 * limit keeps the value as it was. The orientation command changes no field here but is passed on
 * to the note palette through a sender.
 */
#include "qvcore/frame/modecommands.h"

#include <gtest/gtest.h>

#include "qvcore/foundation/commandids.h"
#include "transportfixture.h"

namespace qv::test {
namespace {

constexpr int kTriplets = 543;
constexpr int kDouble = 545;
constexpr int kHalve = 546;
constexpr int kDecreaseSpacing = 547;
constexpr int kIncreaseSpacing = 548;
constexpr int kHandles = cmd::ToggleShowHandles;
constexpr int kDivisionsMatchNote = cmd::ToggleDivisionsMatchNote;
constexpr int kPlayNoteWhenDragging = cmd::TogglePlayNoteWhenDragging;
constexpr int kSnap = cmd::ToggleSnap;
constexpr int kOrientation = cmd::ToggleOrientation;
constexpr int kFlipTickDisplay = cmd::FlipTickDisplay;

class ModeCommandsTest : public TransportFixture {};

TEST_F(ModeCommandsTest, DivisionFactorStaysWithinAQuarterAndFour) {
  struct Row {
    double before;
    int command;
    double after;
  };
  auto commands = MakeCommands();
  // Results are clamped, not refused: doubling 3 would give 6 and ends at 4. A new factor does not
  // ask for a rebuild.
  for (const Row& row : {Row{0.25, kHalve, 0.25}, Row{0.5, kHalve, 0.25}, Row{3.0, kDouble, 4.0},
                         Row{4.0, kDouble, 4.0}, Row{1.0, kDouble, 2.0}}) {
    SCOPED_TRACE(row.before);
    context.divisionFactor = row.before;
    commands->Run(row.command);
    EXPECT_DOUBLE_EQ(context.divisionFactor, row.after);
    EXPECT_FALSE(displayList.needsRebuild);
  }
}

TEST_F(ModeCommandsTest, SpacingStepsByTenWithinFiftyAndTwoHundred) {
  struct Row {
    int before;
    int command;
    int after;
    bool refreshed;
  };
  auto commands = MakeCommands();
  for (const Row& row :
       {Row{190, kIncreaseSpacing, 200, true}, Row{200, kIncreaseSpacing, 200, false},
        Row{60, kDecreaseSpacing, 50, true}, Row{50, kDecreaseSpacing, 50, false}}) {
    SCOPED_TRACE(row.before);
    context.widthFactor = row.before;
    // The row before may have set this, so it is cleared to show what this command alone does.
    displayList.needsRebuild = false;
    commands->Run(row.command);
    EXPECT_EQ(context.widthFactor, row.after);
    EXPECT_EQ(displayList.needsRebuild, row.refreshed);
  }
}

TEST_F(ModeCommandsTest, TogglesFlipTheirModes) {
  auto commands = MakeCommands();
  // A nonzero snap other than 1 is switched off like any other, and switching on again gives 1:
  // the 3 is not remembered.
  context.snap = 3;
  commands->Run(kSnap);
  EXPECT_EQ(context.snap, 0);
  commands->Run(kSnap);
  EXPECT_EQ(context.snap, 1);
  commands->Run(kHandles);
  EXPECT_TRUE(context.showHandles);
  commands->Run(kDivisionsMatchNote);
  EXPECT_TRUE(context.divisionsMatchNote);
  commands->Run(kTriplets);
  EXPECT_TRUE(context.useTriplets);
  EXPECT_TRUE(displayList.needsRebuild);
  ASSERT_TRUE(flags->showBarBeatTick);
  commands->Run(kFlipTickDisplay);
  EXPECT_FALSE(flags->showBarBeatTick);
  EXPECT_TRUE(messageBox.shown.empty());
}

TEST_F(ModeCommandsTest, PlayNoteWhenDraggingNeedsAnObjectOnTheTool) {
  auto commands = MakeCommands();
  commands->Run(kPlayNoteWhenDragging);
  EXPECT_FALSE(context.playNoteWhenDragging);
  // Switching on was refused above for want of an object on the tool; switching off has no such
  // condition.
  context.playNoteWhenDragging = true;
  commands->Run(kPlayNoteWhenDragging);
  EXPECT_FALSE(context.playNoteWhenDragging);
}

TEST_F(ModeCommandsTest, OrientationGoesToTheNotePalette) {
  auto commands = MakeCommands();
  commands->Run(kOrientation);  // no palette yet: nothing happens
  std::vector<int> sent;
  commands->GetModes().SetNotePaletteSender([&sent](int command) {
    sent.push_back(command);
    return true;
  });
  commands->Run(kOrientation);
  // One entry only: the run made before the sender was set is dropped, not kept for later.
  EXPECT_EQ(sent, std::vector<int>{2112});
  EXPECT_TRUE(messageBox.shown.empty());
}

}  // namespace
}  // namespace qv::test
