// What filters, merge offsets and a save of the selection keep.
#include <gtest/gtest.h>

#include "qvcore/foundation/filter.h"
#include "qvcore/notes/note.h"
#include "scorebytes.h"
#include "scoresong.h"

namespace qv::test {
namespace {

class FilterTest : public QvwFixture {
 protected:
  // Walks the note list in its own order and skips whatever is not a Note, so the answer is
  // kNoTick when the song holds no note at all.
  Tick FirstNoteTick(ISong& song) {
    for (const auto& [key, object] : song.GetNoteList()) {
      if (auto note = std::dynamic_pointer_cast<Note>(object)) return note->GetTick();
    }
    return kNoTick;
  }
};

TEST_F(FilterTest, AFilterWithoutSongTextsLeavesTheTextsAlone) {
  Filter filter;
  filter.flags.reset(12);
  // Set before the load, so a title taken from the file would overwrite it.
  context.songTitle = "Kept";
  const auto [song, counts, error] = Load(ScoreBytes(77), &filter);
  ASSERT_FALSE(error);
  EXPECT_EQ(context.songTitle, "Kept");
  EXPECT_EQ(counts.at("Note"), 5u);
}

TEST_F(FilterTest, AWriterFilterWithoutTimeSignaturesKeepsTempi) {
  auto song = NewSong();
  BuildScoreSong(&context, song);
  Filter filter;
  filter.flags.reset(static_cast<std::size_t>(FilterBit::TimeSignatures));
  const Bytes bytes = writer.SaveBytes(song.get(), 0, 77, true, &filter).value();
  // Loaded with no filter, so a missing time signature can only have been left out by the writer.
  const auto [loaded, counts, error] = Load(bytes);
  ASSERT_FALSE(error);
  // A kind that was not met has no entry, so count() is used here where at() would throw.
  EXPECT_EQ(counts.count("Time"), 0u);
  EXPECT_EQ(counts.at("Tempo"), 1u);
}

TEST_F(FilterTest, MergeOffsetsMoveEveryTime) {
  const auto shifted = reader.LoadBytes(ScoreBytes(77), Factory(), 0, 960, false, nullptr).song;
  ASSERT_TRUE(shifted);
  EXPECT_EQ(FirstNoteTick(*shifted), 960);
  // Bar 2 of the new song starts at 2 × 960 under the default 4/4.
  const auto atBar = reader.LoadBytes(ScoreBytes(77), Factory(), 2, 960, true, nullptr).song;
  ASSERT_TRUE(atBar);
  EXPECT_EQ(FirstNoteTick(*atBar), 960 + 1920);
}

TEST_F(FilterTest, MergingIntoNamedStavesAndTracksMakesNoNewOnes) {
  auto target = NewSong();
  BuildScoreSong(&context, target);
  // The factory hands back the existing song, so the reader merges into it instead of filling a
  // new one.
  const auto [song, counts, error] = reader.LoadBytes(
      ScoreBytes(77), [&] { return std::static_pointer_cast<ISong>(target); }, 0, 0, false,
      nullptr);
  ASSERT_FALSE(error);
  EXPECT_EQ(counts.count("Stave"), 0u);
  EXPECT_EQ(counts.count("Track"), 0u);
  EXPECT_EQ(target->GetStaves().size(), 2u);
  EXPECT_EQ(target->GetTracks().size(), 2u);
}

TEST_F(FilterTest, ASaveOfAnEmptySelectionKeepsOnlyTheTrackRecords) {
  auto song = NewSong();
  BuildScoreSong(&context, song);
  song->ClearSelection();
  const Bytes bytes = writer.SaveBytes(song.get(), 0, 77, false, nullptr).value();
  const Bytes full = ScoreBytes(77);
  // The 2 is the length word and the 180 the font data after it.
  const std::size_t fontsEnd = ScoreLandmarks{}.fontLength + 2 + 180;
  // After the fonts come three empty lists of one 16-bit end mark each, 6 bytes, then two tracks
  // of a 105-byte header and a 2-byte end mark: 6 + 2 × 107 = 220 bytes.
  ASSERT_EQ(bytes.size(), fontsEnd + 6 + 2 * (105 + 2));
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(fontsEnd),
                         full.begin()));
  const auto [loaded, counts, error] = Load(bytes);
  ASSERT_FALSE(error);
  EXPECT_EQ(counts.at("Track"), 2u);
  EXPECT_EQ(counts.count("Note"), 0u);
}

}  // namespace
}  // namespace qv::test
