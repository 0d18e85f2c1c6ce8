/*
 * Checks the joining of two notes by a tie, slur, tuplet or beam, through an attacher built on the
 * first note and given the second. A request may be refused outright, or put to a callback as a
 * warning code whose answer decides. The tests record these codes and look at the links on both
 * notes and at the song's extras list, where a new connector is entered. Beams have a further
 * path, since a note that already has one can take in another note or a whole second beam.
 */
#include "qvcore/notes/connectorattacher.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "qvcore/model/musicobjectfixture.h"

namespace qv::test {
namespace {

// Real music objects in a real song, with fake connectors that record what they are joined to.
class ConnectorAttacherTest : public MusicObjectTest {};

// Records the codes a link operation reports and answers with a fixed choice.
struct Callback {
  bool answer = false;
  std::vector<int> codes;
  // The function returned holds a pointer to this object, so the Callback has to stay alive and in
  // place for as long as the function may be called.
  LinkWarningFn Fn() {
    return [this](int code) {
      codes.push_back(code);
      return answer;
    };
  }
};

// The callback would accept, yet nothing is made: these codes are refusals and not questions. A
// single code is reported per attempt.
TEST_F(ConnectorAttacherTest, AddTieRefusesWithItsCodesAndChangesNothing) {
  struct Row {
    const char* name;
    // The notes are made when the row runs, as some rows first add a third note and a tie to bring
    // about the refusal.
    std::function<std::pair<std::shared_ptr<TestNote>, std::shared_ptr<TestNote>>()> make;
    int code;
  };
  const std::vector<Row> rows{
      {"other already tied on its left",
       [&] {
         auto a = AddNote(0, 35), b = AddNote(240, 35), c = AddNote(0, 35);
         EXPECT_TRUE(ConnectorAttacher(*c).AddTie(b, {}));
         return std::pair{a, b};
       },
       linkcode::kOtherAlreadyLinkedLeft},
      {"this already tied on its right",
       [&] {
         auto a = AddNote(0, 35), b = AddNote(240, 35), c = AddNote(240, 35);
         EXPECT_TRUE(ConnectorAttacher(*a).AddTie(c, {}));
         return std::pair{a, b};
       },
       linkcode::kAlreadyLinkedRight},
      {"tracks differ",
       [&] {
         return std::pair{AddNote(0, 35), AddNote(240, 35, 240, 1)};
       },
       linkcode::kTracksDiffer},
      {"staves differ",
       [&] {
         return std::pair{AddNote(0, 35), AddNote(240, 35, 240, 0, 1)};
       },
       linkcode::kStavesDiffer},
      {"to itself",
       [&] {
         auto a = AddNote(0, 35);
         return std::pair{a, a};
       },
       linkcode::kLinkToItself},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto [from, to] = row.make();
    // Counted after make, since a row may already have put a tie in the list. The right-hand tie
    // is kept for the same reason: an existing one has to survive the refused attempt.
    const auto extras = song->GetExtrasList().size();
    const auto tieRight = from->GetTieRight();
    Callback callback;
    callback.answer = true;
    EXPECT_FALSE(ConnectorAttacher(*from).AddTie(to, callback.Fn()));
    EXPECT_EQ(callback.codes, std::vector<int>{row.code});
    EXPECT_EQ(song->GetExtrasList().size(), extras);
    EXPECT_EQ(from->GetTieRight(), tieRight);
  }
}

// A row without codes is tied whatever the answer; a row with a warning is tied only if the
// callback accepts. A crotchet of 240 in a tuplet ends after two thirds, at 160, so a note there
// is adjacent, while one at 480 leaves a gap after 240.
TEST_F(ConnectorAttacherTest, AddTieWarningsLetTheCallbackDecide) {
  struct Row {
    const char* name;
    int pitch;
    int accidental;
    Tick otherTick;
    int tripletFlag;
    std::vector<int> codes;
  };
  const std::vector<Row> rows{
      {"adjacent, same pitch", 35, 1, 240, 0, {}},
      {"inside a tuplet the end comes at two thirds", 35, 1, 160, 1, {}},
      {"pitches differ", 36, 1, 240, 0, {linkcode::kTiePitchesDiffer}},
      {"accidentals differ", 35, 3, 240, 0, {linkcode::kTieAccidentalsDiffer}},
      {"gap before the other note", 35, 1, 480, 0, {linkcode::kTieNotAdjacent}},
  };
  for (const bool answer : {false, true}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(::testing::Message() << row.name << (answer ? " (accepted)" : " (declined)"));
      auto from = AddNote(0, 35);
      from->SetTripletFlag(row.tripletFlag);
      auto to = AddNote(row.otherTick, row.pitch, 240, 0, 0, row.accidental);
      Callback callback;
      callback.answer = answer;
      const bool made = ConnectorAttacher(*from).AddTie(to, callback.Fn());
      EXPECT_EQ(callback.codes, row.codes);
      const bool expected = row.codes.empty() || answer;
      EXPECT_EQ(made, expected);
      EXPECT_EQ(from->GetTieRight() != nullptr, expected);
      if (expected) {
        // Both notes have to hold the same tie object, and the song has to list it.
        EXPECT_EQ(from->GetTieRight(), to->GetTieLeft());
        EXPECT_TRUE(InList(song->GetExtrasList(), from->GetTieRight()));
        EXPECT_EQ(from->GetTieRight()->GetTieTo(), to);
      }
    }
  }
}

// With this player status the attach calls stop before their checks, so the callback hears nothing
// even though it would accept.
TEST_F(ConnectorAttacherTest, AttachOperationsDoNothingWhilePlaying) {
  auto a = AddNote(0, 35), b = AddNote(240, 35);
  context.playerStatus = 0;
  Callback callback;
  callback.answer = true;
  EXPECT_FALSE(ConnectorAttacher(*a).AddTie(b, callback.Fn()));
  EXPECT_FALSE(ConnectorAttacher(*a).AddSlur(b, callback.Fn()));
  EXPECT_FALSE(ConnectorAttacher(*a).AddBeam(b, true, callback.Fn()));
  EXPECT_FALSE(ConnectorAttacher(*a).AddTuplet(b, 3, true, callback.Fn()));
  EXPECT_TRUE(callback.codes.empty());
  EXPECT_EQ(song->GetExtrasList().size(), 0U);
}

// The callback would decline, so success here also shows that no question was asked. The tuplet
// takes its number and visibility from the call and sets the tuplet flag on both notes.
TEST_F(ConnectorAttacherTest, AddSlurAndNewTupletLinkBothEnds) {
  auto a = AddNote(0, 35), b = AddNote(240, 37);
  Callback callback;
  ASSERT_TRUE(ConnectorAttacher(*a).AddSlur(b, callback.Fn()));
  ASSERT_TRUE(ConnectorAttacher(*a).AddTuplet(b, 5, false, callback.Fn()));
  EXPECT_TRUE(callback.codes.empty());
  EXPECT_EQ(a->GetSlurRight(), b->GetSlurLeft());
  auto tuplet = std::dynamic_pointer_cast<ITuplet>(a->GetTripletRight());
  ASSERT_TRUE(tuplet);
  EXPECT_EQ(tuplet, b->GetTripletLeft());
  EXPECT_EQ(tuplet->GetNumberToShow(), 5);
  EXPECT_FALSE(tuplet->IsVisible());
  EXPECT_EQ(a->GetTripletFlag(), 1);
  EXPECT_EQ(b->GetTripletFlag(), 1);
  EXPECT_EQ(song->GetExtrasList().size(), 2U);

  Callback again;
  auto lone = AddNote(480, 35);
  // A slur to the same note is refused with the code that a tie uses.
  EXPECT_FALSE(ConnectorAttacher(*lone).AddSlur(lone, again.Fn()));
  EXPECT_EQ(again.codes, std::vector<int>{linkcode::kLinkToItself});
}

// Beams have codes of their own for track, stave and self links, apart from those of ties and
// slurs. Most rows use quavers of 120, short enough to be beamed, so that the fault named by the
// row is the one reported.
TEST_F(ConnectorAttacherTest, AddBeamRefusesWithItsCodes) {
  struct Row {
    const char* name;
    std::function<std::pair<std::shared_ptr<TestNote>, std::shared_ptr<TestNote>>()> make;
    int code;
  };
  const std::vector<Row> rows{
      {"already one beam",
       [&] {
         auto a = AddNote(0, 35, 120), b = AddNote(120, 35, 120);
         EXPECT_TRUE(ConnectorAttacher(*a).AddBeam(b, true, {}));
         return std::pair{a, b};
       },
       linkcode::kSameBeam},
      {"tracks differ",
       [&] {
         return std::pair{AddNote(0, 35, 120), AddNote(120, 35, 120, 1)};
       },
       linkcode::kBeamTracksDiffer},
      {"staves differ",
       [&] {
         return std::pair{AddNote(0, 35, 120), AddNote(120, 35, 120, 0, 1)};
       },
       linkcode::kBeamStavesDiffer},
      {"to itself",
       [&] {
         auto a = AddNote(0, 35, 120);
         return std::pair{a, a};
       },
       linkcode::kBeamToItself},
      {"two crotchets at different ticks",
       [&] {
         return std::pair{AddNote(0, 35), AddNote(240, 35)};
       },
       linkcode::kBeamNotAChord},
      {"grace note with an ordinary note",
       [&] {
         auto a = AddNote(0, 35, 60), b = AddNote(60, 35, 120);
         // Only the first note becomes a grace note; the mismatch between the two is what is
         // reported.
         a->SetGraceType(MusicObjectImpl::kGraceNote);
         return std::pair{a, b};
       },
       linkcode::kBeamGraceMismatch},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto [from, to] = row.make();
    const auto extras = song->GetExtrasList().size();
    Callback callback;
    EXPECT_FALSE(ConnectorAttacher(*from).AddBeam(to, true, callback.Fn()));
    EXPECT_EQ(callback.codes, std::vector<int>{row.code});
    EXPECT_EQ(song->GetExtrasList().size(), extras);
  }
}

// The first call makes a beam, the second adds c to it, and the third makes a separate beam over d
// and e. Joining c to d then merges the two: the beam of the note that the attacher was built on
// survives with all five notes.
TEST_F(ConnectorAttacherTest, AddBeamMakesJoinsAndMergesBeams) {
  auto a = AddNote(0, 35, 120), b = AddNote(120, 36, 120), c = AddNote(240, 37, 120),
       d = AddNote(360, 38, 120);
  ASSERT_TRUE(ConnectorAttacher(*a).AddBeam(b, true, {}));
  auto first = a->GetBeam();
  ASSERT_TRUE(first);
  EXPECT_EQ(b->GetBeam(), first);
  EXPECT_TRUE(InList(song->GetExtrasList(), first));

  ASSERT_TRUE(ConnectorAttacher(*b).AddBeam(c, true, {}));
  EXPECT_EQ(c->GetBeam(), first);

  auto e = AddNote(480, 39, 120);
  ASSERT_TRUE(ConnectorAttacher(*d).AddBeam(e, false, {}));
  // Keeping this pointer holds the second beam alive after the merge, so that its absence from the
  // extras list can be checked.
  auto second = d->GetBeam();
  ASSERT_TRUE(ConnectorAttacher(*c).AddBeam(d, true, {}));
  EXPECT_EQ(d->GetBeam(), first);
  EXPECT_EQ(e->GetBeam(), first);
  EXPECT_FALSE(InList(song->GetExtrasList(), second));
  EXPECT_TRUE(InList(song->GetExtrasList(), first));
  EXPECT_EQ(std::dynamic_pointer_cast<FakeBeam>(first)->notes.size(), 5U);

  // Crotchets at one tick form a chord and may be beamed, unlike the pair at different ticks
  // refused in the test above.
  auto chordLow = AddNote(960, 35), chordHigh = AddNote(960, 39);
  EXPECT_TRUE(ConnectorAttacher(*chordLow).AddBeam(chordHigh, true, {}));
}

}  // namespace
}  // namespace qv::test
