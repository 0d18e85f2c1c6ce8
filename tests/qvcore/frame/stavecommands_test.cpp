/*
 * Adds, deletes and edits staves and checks their clefs, numbers, selection and undo. Most tests
 * take a snapshot of the song, act, and then have the fixture check that the change forms one undo
 * step under the expected name. Adding goes through the router, deleting acts on the stave that
 * holds the marker, and settings are applied directly to a given stave inside an operation the
 * test opens.
 */
#include "qvcore/frame/stavecommands.h"

#include <gtest/gtest.h>

#include "editcommandsfixture.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/addstavecommands.h"
#include "qvcore/model/stavelistutils.h"

namespace qv::test {
namespace {

constexpr int kAddStave = 424;

class StaveCommandsTest : public EditCommandsTest {
 protected:
  // EvDeleteStave takes no argument, so the marker is how a test tells it which stave to delete.
  void PutMarkerOn(const std::shared_ptr<Stave>& stave) {
    stateFactory.GetEditState().markerPosition = CursorLocation(0, nullptr, stave, 35);
  }
  // Clefs share the key signature list with other objects, so whatever is on the stave but is not
  // a clef is skipped by the cast.
  std::vector<std::shared_ptr<Clef>> ClefsOn(const std::shared_ptr<Stave>& stave) const {
    std::vector<std::shared_ptr<Clef>> clefs;
    for (const auto& element : bl::StaveListUtils::ObjectsOnStave(song->GetKeySigList(), stave)) {
      if (auto clef = std::dynamic_pointer_cast<Clef>(element.second)) clefs.push_back(clef);
    }
    return clefs;
  }
  AddStaveCommands& AddStaveCommandsOf() {
    return commands->GetEditCommands().GetAddStaveCommands();
  }
  // Makes a new object for each call; what has to last between two calls lives in the song and the
  // context.
  StaveCommands Commands() { return StaveCommands(&context, song, &notifier, &undoManager); }
};

TEST_F(StaveCommandsTest, AddStaveNamesTheNextUntitledStaveAndAddsItsClefOnce) {
  AddStave("Untitled Stave 2", 3);
  AddStave("Untitled Stave 3", 7);
  staveDefaults.spaceAbove = 5;
  const State before = Snapshot();
  Run(kAddStave);
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  const auto added = song->GetStaves().back();
  EXPECT_EQ(added->GetName(), "Untitled Stave 4");
  // The existing numbers have gaps, with 3 and 7 among them, and the new stave must come after the
  // highest.
  for (const auto& stave : song->GetStaves()) {
    if (stave != added) {
      EXPECT_LT(stave->GetStaveNumber(), added->GetStaveNumber());
    }
  }
  EXPECT_EQ(added->GetSpaceAbove(), 5);
  const auto clefs = ClefsOn(added);
  // Exactly one clef: a second one added by another step of the command would show here.
  ASSERT_EQ(clefs.size(), 1U);
  EXPECT_EQ(clefs.front()->GetClefType(), 0);
  EXPECT_TRUE(displayList.needsRebuild);
  ExpectOneUndoStep(before, "Add Stave");
}

TEST_F(StaveCommandsTest, TheCommandChoosesTheClef) {
  // The kinds are not consecutive, as 2 has no command in this table, so the kind cannot be
  // counted off from the order of the commands.
  const std::pair<CommandId, int> clefs[] = {{cmd::AddTrebleStave, 0},
                                             {cmd::AddBassStave, 1},
                                             {cmd::AddTenorStave, 3},
                                             {cmd::AddDrumStave, 4},
                                             {cmd::AddBarberShopTrebleStave, 5},
                                             {cmd::AddBarberShopBassStave, 6}};
  for (const auto& [id, kind] : clefs) {
    SCOPED_TRACE(id);
    EXPECT_EQ(AddStaveCommands::ClefKindOfCommand(id), kind);
    Run(id);
    // Each run adds one more stave at the end of the list, so the last one belongs to the command
    // just run.
    const auto clefs = ClefsOn(song->GetStaves().back());
    ASSERT_EQ(clefs.size(), 1U);
    EXPECT_EQ(clefs.front()->GetClefType(), kind);
  }
}

TEST_F(StaveCommandsTest, DeleteStaveTakesEverythingOnItInOneStepAndRenumbers) {
  const auto third = AddStave("Third", 9);
  const auto kept = AddNote(0, 35, 240, 0, 0);
  const auto gone = AddNote(240, 30, 240, 1, 1);
  PutMarkerOn(staves[1]);
  const State before = Snapshot();
  // Returns 0 when the stave was deleted and 1 when it was refused, the reverse of a bool.
  EXPECT_EQ(AddStaveCommandsOf().EvDeleteStave(), 0);
  EXPECT_EQ(song->GetStaves().size(), 2U);
  EXPECT_TRUE(ClefsOn(staves[1]).empty());
  EXPECT_FALSE(song->Contains(gone));
  EXPECT_TRUE(song->Contains(kept));
  // Was number 9: the staves left are numbered without gaps from 0, so the second of them gets 1.
  EXPECT_EQ(third->GetStaveNumber(), 1);
  // The fixture still holds the deleted stave, so a marker left on it would lock successfully and
  // be caught here.
  EXPECT_NE(stateFactory.GetEditState().markerPosition.stave.lock(), staves[1]);
  ExpectOneUndoStep(before, "Delete Stave");
}

TEST_F(StaveCommandsTest, DeleteStaveWhilePlayingIsRefused) {
  PutMarkerOn(staves[0]);
  // A player status of 0 counts as playing, so both deleting and adding must leave the song as it
  // was.
  context.playerStatus = 0;
  const State before = Snapshot();
  EXPECT_EQ(AddStaveCommandsOf().EvDeleteStave(), 1);
  Run(kAddStave);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(StaveCommandsTest, ApplyStaveSettingsSetsWhatDiffers) {
  records::AddStaveArgs args;
  args.staveTitle = "Melody";
  args.clefTypeIndex = 4;
  args.visible = true;
  args.printable = true;
  args.braceTypeIndex = 2;  // not offered: the brace type stays
  args.selected = true;
  args.selectNotes = true;
  args.spaceAbove = 6;
  args.spaceBelow = 3;
  const auto note = AddNote(0);
  const auto braceType = staves[0]->GetBraceType();
  // ApplyStaveSettings relies on its caller to open the operation. Both calls below fall into this
  // one, which is why a single undo step has to take back the two of them.
  song->StartNewOperation("Edit Stave", kUndoableOperation);
  const State before = Snapshot();
  EXPECT_TRUE(Commands().ApplyStaveSettings(args, staves[0]));
  EXPECT_EQ(staves[0]->GetName(), "Melody");
  EXPECT_EQ(ClefsOn(staves[0]).front()->GetClefType(), 4);
  EXPECT_EQ(staves[0]->GetBraceType(), braceType);
  EXPECT_EQ(staves[0]->GetSpaceAbove(), 6);
  EXPECT_TRUE(song->GetSelectList().Contains(staves[0]));
  EXPECT_TRUE(song->GetSelectList().Contains(note));
  args.clefTypeIndex = 0;
  // An empty selectNotes means neither select nor deselect: the stave itself is deselected while
  // its note stays selected from the first call.
  args.selectNotes.reset();
  args.selected = false;
  Commands().ApplyStaveSettings(args, staves[0]);
  EXPECT_EQ(ClefsOn(staves[0]).front()->GetClefType(), 0);
  EXPECT_TRUE(song->GetSelectList().Contains(note)) << "indeterminate keeps the selection";
  ExpectOneUndoStep(before, "Edit Stave");
}

}  // namespace
}  // namespace qv::test
