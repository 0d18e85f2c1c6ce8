/*
 * Checks patch renumbering with a map that adds 10 to each number it covers. The tests set patches
 * on tracks and notes, run TranslatePatches on the whole song and read the patches back from the
 * same objects. They cover translation with undo, patches that have no map entry, and a map cut
 * short.
 */
#include "qvcore/notes/patchtranslator.h"

#include <gtest/gtest.h>

#include "qvcore/model/songeditsfixture.h"

namespace qv::test {
namespace {

class PatchTranslatorTest : public SongEditsTest {
 protected:
  PatchTranslatorTest() {
    // Entries run from 0 to 128, so 128 becomes 138 and 129 is the first number past the end.
    patchMap.resize(129);
    for (std::size_t i = 0; i < patchMap.size(); ++i) {
      patchMap[i] = {static_cast<std::uint16_t>(i + 10), 0};
    }
  }
  int ChangedAnnouncements(const IPersistable* object) const {
    return static_cast<int>(std::ranges::count(
        notifier.objectEvents, RecordingNotifier::ObjectEvent{ActionType::Changed, object}));
  }
};

TEST_F(PatchTranslatorTest, TracksAndNotesAreTranslatedAndUndoRestoresBoth) {
  tracks[0]->SetPatch(5);
  tracks[1]->SetPatch(128);
  const auto note = AddRealNote(0, 7);
  // Drops the setup from the history, so the Operations check sees the translation alone.
  undoManager.GetUndo().ClearUndo();
  notifier.ClearRecords();

  PatchTranslator::TranslatePatches(*song);
  EXPECT_EQ(Operations(), std::vector<std::string>{"Translate Patches"});
  EXPECT_EQ(tracks[0]->GetPatch(), 15);
  EXPECT_EQ(tracks[1]->GetPatch(), 138);
  EXPECT_EQ(note->GetPatch(), 17);
  EXPECT_EQ(ChangedAnnouncements(tracks[0].get()), 1);

  song->Undo();
  EXPECT_EQ(tracks[0]->GetPatch(), 5);
  EXPECT_EQ(tracks[1]->GetPatch(), 128);
  EXPECT_EQ(note->GetPatch(), 7);
}

TEST_F(PatchTranslatorTest, PatchesWithoutAMapEntryStay) {
  tracks[0]->SetPatch(129);
  tracks[1]->SetPatch(-1);
  const auto fromTrack = AddRealNote(0, kPatchFromTrack);
  PatchTranslator::TranslatePatches(*song);
  EXPECT_EQ(tracks[0]->GetPatch(), 129);
  EXPECT_EQ(tracks[1]->GetPatch(), -1);
  EXPECT_EQ(fromTrack->GetPatch(), kPatchFromTrack);
}

TEST_F(PatchTranslatorTest, ShortMapIsNeverReadPastItsEnd) {
  patchMap.resize(4);
  tracks[0]->SetPatch(100);
  const auto note = AddRealNote(0, 3);
  PatchTranslator::TranslatePatches(*song);
  EXPECT_EQ(tracks[0]->GetPatch(), 100);
  EXPECT_EQ(note->GetPatch(), 13);
}

}  // namespace
}  // namespace qv::test
