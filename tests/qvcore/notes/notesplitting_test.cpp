#include <gtest/gtest.h>

#include "linkfixture.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/quantisesettings.h"
#include "qvcore/notes/connectorattacher.h"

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
      // Sounding 890 to 1070 as before: the first piece from 890 to 960, the last on to 1070.
      {"across the bar line",
       {false, 60, 0, 2},
       890,
       180,
       {{900, 60, -10, 10}, {960, 120, 0, -10}}},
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

// The pieces a note is cut or rewritten into sound it as it sounded: the first from its onset,
// each next one from where the one before stops (so the player and the MIDI export join them
// into one note), the last to its end.
class NoteSplittingSound : public NoteSplittingTest {
 protected:
  struct Sound {
    Tick from;
    Tick to;
    bool operator==(const Sound&) const = default;
  };

  static Sound SoundOf(const Note& note) {
    return {note.GetSoundingTick(), note.GetSoundingTick() + note.GetPlayDuration()};
  }

  // The sound of the chain from `first` along its ties; fails where a piece does not start
  // sounding where the one before stops, or stops before it starts (the export, which sends
  // notes in the order they sound, would then meet the later piece first).
  static Sound ChainSound(const std::shared_ptr<Note>& first) {
    Sound chain = SoundOf(*first);
    EXPECT_GE(first->GetPlayDuration(), 0) << "first piece";
    for (auto note = first; note->GetTieRight();) {
      note = std::dynamic_pointer_cast<Note>(note->GetTieRight()->GetTieTo());
      EXPECT_EQ(note->GetSoundingTick(), chain.to) << "piece at " << note->GetTick();
      EXPECT_GE(note->GetPlayDuration(), 0) << "piece at " << note->GetTick();
      chain.to = SoundOf(*note).to;
    }
    return chain;
  }
};

TEST_F(NoteSplittingSound, SplitPartsSoundTheNote) {
  const struct {
    const char* name;
    Tick playTickOffset;
    Tick playDurationTickOffset;
  } rows[] = {
      {"offsets inside the note", 10, 5},
      {"sound starting after the split", 300, -300},
      {"sound ending before the split", 0, -300},
      {"sound starting before the note", -40, 0},
  };
  Tick tick = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto note = At(tick, 35, 480);
    note->SetPlayTickOffset(row.playTickOffset);
    note->SetPlayDurationTickOffset(row.playDurationTickOffset);
    const Sound before = SoundOf(*note);
    std::vector<ObjectId> ids;
    ASSERT_TRUE(note->SplitAtBeat(tick + 240, false, ids));
    EXPECT_EQ(ChainSound(note), before);
    tick += 960;
  }
}

TEST_F(NoteSplittingSound, QuantisedPiecesSoundTheNote) {
  const struct {
    const char* name;
    SmartQuantiseSettings settings;
    Tick tick;
    Tick duration;
  } rows[] = {
      {"played early, across the bar line", {false, 60, 0, 2}, 890, 180},
      {"played late, a dotted crotchet tied on", {false, 120, 1, 2}, 1930, 350},
      {"played short, three bars long", {true, 0, 0, 0}, 2885, 2800},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto note = At(row.tick, 35, row.duration);
    const Sound before = SoundOf(*note);
    std::vector<ObjectId> ids;
    note->VisualQuantise(row.settings, 240, ids);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ChainSound(std::dynamic_pointer_cast<Note>(song->GetObjectById(ids.front()))),
              before);
  }
}

// A rewritten note's ties, slurs and tuplets stay: what came into the note goes on to its first
// piece, a slur it started starts there too, and a tie it started leaves from its last piece.
class NoteSplittingLinks : public NoteSplittingTest {
 protected:
  static bool Accept(int /*code*/) { return true; }
};

TEST_F(NoteSplittingLinks, QuantisedPiecesTakeOverTheTiesAndSlurs) {
  const auto slurFrom = At(0, 37, 240);
  const auto tiedFrom = At(770, 35, 120);
  const auto note = At(890, 35, 180);
  const auto tiedTo = At(1070, 35, 120);
  const auto slurTo = At(1440, 37, 240);
  const auto tieIn = TieOf(tiedFrom, note);
  const auto tieOut = TieOf(note, tiedTo);
  ASSERT_TRUE(ConnectorAttacher(*slurFrom).AddSlur(note, Accept));
  ASSERT_TRUE(ConnectorAttacher(*note).AddSlur(slurTo, Accept));
  const auto slurIn = note->GetSlurLeft();
  const auto slurOut = note->GetSlurRight();
  const auto before = PropertiesOf(note, tieIn, tieOut, slurIn, slurOut);
  StartEdit();

  std::vector<ObjectId> ids;
  note->VisualQuantise({false, 60, 0, 2}, 240, ids);
  ASSERT_EQ(Pieces(ids).size(), 2U);
  const auto first = std::dynamic_pointer_cast<Note>(song->GetObjectById(ids.front()));
  // Each piece's id comes before the id of the tie to it.
  const auto last = std::dynamic_pointer_cast<Note>(song->GetObjectById(ids[1]));
  ASSERT_TRUE(first && last);
  EXPECT_EQ(first->GetTieLeft(), tieIn);
  EXPECT_EQ(tieIn->GetTieTo(), first);
  EXPECT_EQ(last->GetTieRight(), tieOut);
  EXPECT_EQ(tieOut->GetTieFrom(), last);
  EXPECT_EQ(first->GetSlurLeft(), slurIn);
  EXPECT_EQ(slurIn->GetTieTo(), first);
  EXPECT_EQ(first->GetSlurRight(), slurOut);
  EXPECT_EQ(slurOut->GetTieFrom(), first);
  for (const auto& connector : {tieIn, tieOut, slurIn, slurOut}) {
    EXPECT_TRUE(song->Contains(std::dynamic_pointer_cast<IPersistable>(connector)));
  }

  song->Undo();
  EXPECT_EQ(PropertiesOf(note, tieIn, tieOut, slurIn, slurOut), before);
  EXPECT_EQ(note->GetSlurLeft(), slurIn);
  EXPECT_EQ(note->GetTieRight(), tieOut);
  EXPECT_EQ(slurOut->GetTieFrom(), note);
}

TEST_F(NoteSplittingLinks, ATupletsNoteKeepsItsPlaceAndValue) {
  const auto first = At(0, 35, 120);
  const auto last = At(160, 35, 120);
  ASSERT_TRUE(ConnectorAttacher(*first).AddTuplet(last, 3, true, Accept));
  const auto tuplet = first->GetTripletRight();
  std::vector<ObjectId> ids;
  for (const auto& note : {first, last}) note->VisualQuantise({true, 0, 0, 0}, 240, ids);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(last->GetTick(), 160);
  EXPECT_EQ(first->GetTripletRight(), tuplet);
  EXPECT_EQ(last->GetTripletLeft(), tuplet);
}

}  // namespace
}  // namespace qv::test
