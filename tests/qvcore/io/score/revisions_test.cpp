// Small hand-made files at the revisions where the layout changes, each holding one stave with
// a bass clef and a key of three sharps, a 3/4 time signature, a tempo of 100 and one track
// with one note at tick 480.
#include <gtest/gtest.h>

#include "qvcore/notes/keysigutils.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "scorebytes.h"

namespace qv::test {
namespace {

class RevisionTest : public QvwFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RevisionTest, LoadsTheObjectsItHolds) {
  const int revision = GetParam();
  const auto [ok, counts, song] = Load(OldFile(revision));
  ASSERT_TRUE(ok) << (reader.GetReports().empty() ? "" : reader.GetReports().back());
  ASSERT_TRUE(song);
  EXPECT_EQ(reader.GetRevision(), revision);
  EXPECT_EQ(context.songTitle, "Old");
  EXPECT_EQ(counts.at("Key"), 1u);
  EXPECT_EQ(counts.at("Time"), 1u);
  EXPECT_EQ(counts.at("Track"), 1u);
  EXPECT_EQ(counts.at("Note"), 1u);
  EXPECT_EQ(counts.at("Stave"), revision == 24 ? 2u : 1u);
  EXPECT_EQ(counts.count("Clef"), revision == 24 ? 0u : 1u);
  EXPECT_EQ(counts.count("Tempo"), revision == 24 ? 0u : 1u);

  std::shared_ptr<Note> note;
  std::shared_ptr<TimeSig> timeSig;
  std::shared_ptr<Tempo> tempo;
  std::shared_ptr<KeySig> key;
  for (const auto& [k, object] : song->GetNoteList()) note = std::dynamic_pointer_cast<Note>(object);
  for (const auto& [k, object] : song->GetGlobalsList()) {
    if (auto t = std::dynamic_pointer_cast<TimeSig>(object)) timeSig = t;
    if (auto t = std::dynamic_pointer_cast<Tempo>(object)) tempo = t;
  }
  for (const auto& [k, object] : song->GetKeySigList()) {
    if (auto k2 = std::dynamic_pointer_cast<KeySig>(object); k2 && k2->GetKeySigDetails().keySigType != 8) key = k2;
  }
  ASSERT_TRUE(note);
  EXPECT_EQ(note->GetTick(), 480);
  EXPECT_EQ(note->GetPitch(), 37);
  EXPECT_EQ(note->GetDuration(), revision == 24 ? 1200 : 240);  // 48 to the crotchet at 24
  EXPECT_EQ(note->GetTrack()->GetName(), "T");
  ASSERT_TRUE(note->GetStave());
  EXPECT_EQ(note->GetStave()->GetName(), revision == 24 ? "Treble Clef" : "S");
  ASSERT_TRUE(timeSig);
  EXPECT_EQ(timeSig->GetNumerator(), 3);
  EXPECT_EQ(timeSig->GetDenominator(), 4);
  ASSERT_TRUE(tempo);
  EXPECT_EQ(tempo->GetTempo(), 100);
  ASSERT_TRUE(key);
  EXPECT_EQ(bl::KeySigUtils::KeyIndexToSharps(key->GetKeySigDetails().keySigType), 3);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, RevisionTest,
                         ::testing::Values(24, 25, 26, 28, 30, 31, 33, 36, 37, 38, 44, 47, 48, 51, 57, 61,
                                           64, 65, 66, 67, 68, 70, 73, 75, 76, 77));

}  // namespace
}  // namespace qv::test
