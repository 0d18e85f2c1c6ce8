// A key signature given another key in its editor: the notes after it sound what they sounded,
// with signs of their own where the new key would read otherwise, as one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "editcommandsfixture.h"

namespace qv::test {
namespace {

constexpr std::int32_t kFMajorIndex = 7;
constexpr std::int32_t kGMajorIndex = 9;
constexpr int kStepF4 = 38;
constexpr int kStepB4 = 41;

class KeySigSoundTest : public EditCommandsTest {
 protected:
  std::vector<int> Sounding(const std::vector<std::shared_ptr<Note>>& notes) const {
    std::vector<int> keys;
    for (const auto& note : notes) keys.push_back(note->GetMidiPitch());
    return keys;
  }
};

TEST_F(KeySigSoundTest, AKeyChosenInItsEditorKeepsWhatTheNotesAfterItSound) {
  const auto keySig = std::make_shared<KeySig>(&context, song, &notifier, &undoManager, staves[0],
                                               0, KeySigDetails{kFMajorIndex, 0}, 0);
  song->AddToList(keySig);
  const std::vector notes{AddNote(240, kStepF4), AddNote(480, kStepB4), AddNote(960, kStepF4)};
  undoManager.GetUndo().ClearUndo();
  ASSERT_EQ(Sounding(notes), (std::vector<int>{65, 70, 65}));
  const State before = Snapshot();
  dialogs.editKeySig = [](records::KeySigArgs& args) {
    const auto& names = args.keys.strings;
    const auto found = std::ranges::find(names, bl::KeySigUtils::KeySigNameFromIndex(kGMajorIndex));
    args.keys.selection = static_cast<int>(found - names.begin());
  };
  ASSERT_TRUE(commands->GetEditCommands().GetObjectEdits().EditKeySig(keySig));
  song->KeepSounds();  // as the user action ends
  EXPECT_EQ(keySig->GetKeySigDetails().keySigType, kGMajorIndex);
  EXPECT_EQ(Sounding(notes), (std::vector<int>{65, 70, 65}));
  EXPECT_EQ(notes[0]->GetAccidental(), accidental::kNatural) << "written F natural";
  EXPECT_EQ(notes[1]->GetAccidental(), accidental::kFlat) << "written B flat";
  ExpectOneUndoStep(before, "Edit Key Signature");
}

}  // namespace
}  // namespace qv::test
