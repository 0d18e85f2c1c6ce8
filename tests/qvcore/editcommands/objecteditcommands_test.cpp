/*
 * Runs the object edit commands against scripted dialogs. A test sets a callback that changes the
 * dialog's arguments as a user would, calls the command, then checks the model, the stored
 * defaults and the undo history. A snapshot taken before the command is what the undo checks
 * compare against.
 */
#include "qvcore/frame/objecteditcommands.h"

#include <gtest/gtest.h>

#include "editcommandsfixture.h"
#include "qvcore/model/stavelistutils.h"

namespace qv::test {
namespace {

class ObjectEditCommandsTest : public EditCommandsTest {
 protected:
  ObjectEditCommands& Edits() { return commands->GetEditCommands().GetObjectEdits(); }
  // Clefs are found through the key signature list. The first one on the stave is returned, or
  // null if there is none, so a caller must be sure of a clef before using the result.
  std::shared_ptr<Clef> ClefOf(const std::shared_ptr<Stave>& stave) const {
    for (const auto& element : bl::StaveListUtils::ObjectsOnStave(song->GetKeySigList(), stave)) {
      if (auto clef = std::dynamic_pointer_cast<Clef>(element.second)) return clef;
    }
    return nullptr;
  }
};

// Ticks are padded to four hex digits and pressures to two: 300 becomes 012C and 5 becomes 05. A
// space follows the last entry too.
TEST_F(ObjectEditCommandsTest, AfterTouchTextIsHexTickColonPressure) {
  EXPECT_EQ(ObjectEditCommands::AfterTouchText({AfterTouch(0x1E0, 0x40), AfterTouch(300, 5)}),
            "01E0:40 012C:05 ");
  EXPECT_EQ(ObjectEditCommands::AfterTouchText({}), "");
}

TEST_F(ObjectEditCommandsTest, ClefSizeIsKeptWithinTenToTwoHundred) {
  const auto clef = ClefOf(staves[0]);
  ASSERT_TRUE(clef);
  // The three passes edit the same clef, so each starts from the size the one before stored.
  for (const auto& [typed, stored] : {std::pair{5, 10}, std::pair{250, 200}, std::pair{150, 150}}) {
    SCOPED_TRACE(typed);
    // The copy in the capture is needed because C++17 does not let a lambda capture a structured
    // binding directly.
    dialogs.editClef = [typed = typed](dlg::ClefArgs& args) {
      args.displaySize = static_cast<std::uint32_t>(typed);
    };
    const State before = Snapshot();
    EXPECT_TRUE(Edits().EditClef(clef));
    EXPECT_EQ(clef->GetScalePercent(), stored);
    ExpectOneUndoStep(before, "Edit Clef");
  }
}

TEST_F(ObjectEditCommandsTest, EditStaveAppliesTheDialogAsOneStep) {
  dialogs.editStave = [](data::AddStaveArgs& args) {
    args.staveTitle = "Violin";
    args.clefTypeIndex = 1;
    args.spaceBelow = 7;
  };
  const State before = Snapshot();
  EXPECT_TRUE(Edits().EditStave(staves[1]));
  // The recorded arguments are those the dialog opened with, before the callback changed them,
  // hence the old title.
  EXPECT_EQ(dialogs.shownStave.staveTitle, "Lower");
  EXPECT_TRUE(dialogs.shownStave.visible);
  EXPECT_FALSE(dialogs.shownStave.selectNotes.has_value());
  EXPECT_EQ(staves[1]->GetName(), "Violin");
  EXPECT_EQ(ClefOf(staves[1])->GetClefType(), 1);
  EXPECT_EQ(context.GetStaveDefaults()->spaceBelow, 7) << "the edited values become the defaults";
  EXPECT_EQ(context.editMode, 0);
  ExpectOneUndoStep(before, "Edit Stave");
}

// Cancelling changes nothing in the song, yet the undo history and the notifier already carry the
// operation's name.
TEST_F(ObjectEditCommandsTest, CancelledEditStaveLeavesItsOperationOpen) {
  dialogs.answer = false;
  const State before = Snapshot();
  EXPECT_FALSE(Edits().EditStave(staves[0]));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(undoManager.GetUndo().GetUndoName(), "Edit Stave");
  EXPECT_EQ(notifier.topics.back(), (std::pair<std::string, std::string>{"StartNewOperation",
                                                                        "Edit Stave"}));
}

}  // namespace
}  // namespace qv::test
