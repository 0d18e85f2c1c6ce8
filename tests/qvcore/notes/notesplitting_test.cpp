#include <gtest/gtest.h>

#include "linkfixture.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/quantisesettings.h"

namespace qv::test {
namespace {

class NoteSplittingTest : public LinkFixture {
 protected:
  struct Piece {
    Tick tick;
    Tick duration;
    Tick playTickOffset;
    Tick playDurationTickOffset;
    bool operator==(const Piece&) const = default;
  };

  // The notes among the ids, in order, each checked to be tied to the one before.
  std::vector<Piece> Pieces(const std::vector<ObjectId>& ids) {
    std::vector<Piece> pieces;
    std::shared_ptr<Note> previous;
    for (const ObjectId id : ids) {
      const auto note = std::dynamic_pointer_cast<Note>(song->GetObjectById(id));
      if (!note) continue;
      pieces.push_back({note->GetTick(), note->GetDuration(), note->GetPlayTickOffset(),
                        note->GetPlayDurationTickOffset()});
      if (previous) {
        EXPECT_EQ(previous->GetTieRight(), note->GetTieLeft());
        EXPECT_TRUE(note->GetTieLeft()) << "piece at " << note->GetTick() << " is tied";
      }
      previous = note;
    }
    return pieces;
  }
};

TEST_F(NoteSplittingTest, SplitAtBeatTiesTheRestToTheNote) {
  const auto note = At(0, 35, 360);
  std::vector<ObjectId> ids;
  EXPECT_FALSE(note->SplitAtBeat(0, false, ids));
  EXPECT_FALSE(note->SplitAtBeat(360, false, ids));
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(note->GetDuration(), 360);

  const auto before = PropertiesOf(note);
  StartEdit();
  const auto second = note->SplitAtBeat(240, false, ids);
  ASSERT_TRUE(second);
  EXPECT_EQ(note->GetDuration(), 240);
  EXPECT_EQ(second->GetTick(), 240);
  EXPECT_EQ(second->GetDuration(), 120);
  const auto tie = note->GetTieRight();
  ASSERT_TRUE(tie);
  EXPECT_EQ(second->GetTieLeft(), tie);
  EXPECT_EQ(tie->GetTieTo(), second);
  EXPECT_EQ(ids, (std::vector<ObjectId>{second->GetId(), tie->GetId()}));

  song->Undo();
  EXPECT_EQ(PropertiesOf(note), before);
  EXPECT_FALSE(song->Contains(second));
}

TEST_F(NoteSplittingTest, SplitAtBeatCarriesThePlayOffsetsAndTheOnwardTie) {
  const auto note = At(0, 35, 360);
  const auto onward = At(360, 35, 120);
  const auto old = TieOf(note, onward);
  note->SetPlayTickOffset(10);
  note->SetPlayDurationTickOffset(5);
  std::vector<ObjectId> ids;
  const auto second = note->SplitAtBeat(240, false, ids);
  ASSERT_TRUE(second);
  EXPECT_EQ(note->GetPlayDurationTickOffset(), -10);
  EXPECT_EQ(second->GetPlayTickOffset(), 0);
  EXPECT_EQ(second->GetPlayDurationTickOffset(), 15);
  EXPECT_EQ(old->GetTieFrom(), second);
  EXPECT_EQ(second->GetTieRight(), old);
  EXPECT_EQ(onward->GetTieLeft(), old);
  EXPECT_EQ(note->GetTieRight()->GetTieTo(), second);
}

TEST_F(NoteSplittingTest, VisualQuantiseWritesStandardValues) {
  const struct {
    const char* name;
    SmartQuantiseSettings settings;
    Tick tick;
    Tick duration;
    std::vector<Piece> pieces;
  } rows[] = {
      {"a crotchet on the beat", {true, 0, 0, 2}, 0, 240, {{0, 240, 0, 0}}},
      {"across the bar line", {false, 60, 0, 2}, 890, 180, {{900, 60, -10, 10}, {960, 120, 0, 0}}},
      {"dotted preferred", {false, 120, 0, 2}, 1920, 360, {{1920, 360, 0, 0}}},
      {"ties preferred", {false, 120, 1, 2}, 2880, 360, {{2880, 240, 0, 0}, {3120, 120, 0, 0}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto note = At(row.tick, 35, row.duration);
    std::vector<ObjectId> ids;
    note->VisualQuantise(row.settings, 240, ids);
    EXPECT_EQ(Pieces(ids), row.pieces);
    EXPECT_EQ(ids.size(), 2 * row.pieces.size() - 1) << "each note, then the tie to it";
    EXPECT_FALSE(song->Contains(note));
  }
}

TEST_F(NoteSplittingTest, UndoOfAVisualQuantiseBringsTheNoteBack) {
  const auto note = At(890, 35, 180);
  const auto before = PropertiesOf(note);
  StartEdit();
  std::vector<ObjectId> ids;
  note->VisualQuantise({false, 60, 0, 2}, 240, ids);
  song->Undo();
  EXPECT_TRUE(song->Contains(note));
  EXPECT_EQ(PropertiesOf(note), before);
  for (const ObjectId id : ids) EXPECT_FALSE(song->GetObjectById(id));
}

// A resolution of 0, or a crotchet below 16 ticks, gives a grid of 0: x mod 0.
TEST_F(NoteSplittingTest, AGridBelowOneTickLeavesTheNote) {
  for (const auto& [settings, crotchet] : {std::pair{SmartQuantiseSettings{false, 0, 0, 2}, 240},
                                           std::pair{SmartQuantiseSettings{true, 0, 0, 2}, 8},
                                           std::pair{SmartQuantiseSettings{false, 4, 0, 2}, 8}}) {
    const auto note = At(100, 35, 50);
    const auto before = PropertiesOf(note);
    std::vector<ObjectId> ids;
    note->VisualQuantise(settings, crotchet, ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(song->Contains(note));
    EXPECT_EQ(PropertiesOf(note), before);
  }
}

}  // namespace
}  // namespace qv::test
