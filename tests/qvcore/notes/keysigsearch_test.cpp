/*
 * Places clefs and key signatures at chosen ticks on the staves of a song and checks which sign is
 * in force at a tick and how much space the signs there need. AddClef and AddKey file their signs
 * in the song, and List hands the song's own list to the KeySigUtils searches. StaveKeys is built
 * from the same list and must give the same keys as the search.
 */
#include <gtest/gtest.h>

#include "notefixture.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/stavekeys.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"

namespace qv::test {
namespace {

using bl::KeySigUtils;

class KeySigSearchTest : public NoteFixture {
 protected:
  std::shared_ptr<Clef> AddClef(const std::shared_ptr<Stave>& on, Tick tick, int type) {
    auto clef = MakeClef(&context, song, &notifier, &undo, on, tick, type, 100);
    song->AddToList(clef);
    return clef;
  }
  // The key is an index in which 8 is C major: 9 has one sharp, 10 two and 13 five.
  std::shared_ptr<KeySig> AddKey(const std::shared_ptr<Stave>& on, Tick tick, int key) {
    auto keySig = MakeKeySig(&context, song, &notifier, &undo, on, tick, {key, 0}, 0);
    song->AddToList(keySig);
    return keySig;
  }
  // A reference to the song's list, not a copy, so a look-up after a further AddClef or AddKey
  // sees the new sign.
  const OrderedObjectList& List() const { return song->GetKeySigList(); }
  static bool All(const MusicObjectImpl*) { return true; }
};

// The last clef at or before the tick holds, so 479 still gives the first and 480 the later one. A
// tick before the start, -1, falls back to the clef at 0. The other stave's clef, though added
// last, must not be returned.
TEST_F(KeySigSearchTest, ClefForTick) {
  const auto first = AddClef(stave, 0, 0);
  const auto later = AddClef(stave, 480, 1);
  const auto otherStave = NewStave("Other", 0, 1);
  AddClef(otherStave, 0, 3);

  EXPECT_EQ(*KeySigUtils::ClefForTick(List(), -1, stave.get()), first);
  EXPECT_EQ(*KeySigUtils::ClefForTick(List(), 0, stave.get()), first);
  EXPECT_EQ(*KeySigUtils::ClefForTick(List(), 479, stave.get()), first);
  EXPECT_EQ(*KeySigUtils::ClefForTick(List(), 480, stave.get()), later);
  EXPECT_EQ(*KeySigUtils::ClefForTick(List(), 5000, stave.get()), later);
}

TEST_F(KeySigSearchTest, ClefErrors) {
  const auto noClef = KeySigUtils::ClefForTick(List(), 10, stave.get());
  ASSERT_FALSE(noClef.has_value());
  EXPECT_EQ(noClef.error().code, 0);
  EXPECT_EQ(noClef.error().description,
            "Expected to find clef for tick 10 in KeySigUtils::ClefForTick, but clefs is empty");

  // A stave whose first clef comes after tick 0 is an error at any of these ticks, even at 480 and
  // 1000, where a clef already stands.
  AddClef(stave, 480, 0);
  for (Tick tick : {0, 480, 1000}) {
    SCOPED_TRACE(tick);
    const auto late = KeySigUtils::ClefForTick(List(), tick, stave.get());
    ASSERT_FALSE(late.has_value());
    EXPECT_EQ(late.error().code, 0);
    EXPECT_EQ(late.error().description,
              fmt::format("Expected to find clef for tick {} in KeySigUtils::ClefForTick, but "
                          "first clefs is not at tick 0",
                          tick));
  }
}

// Unlike clefs, key signatures need not start at tick 0: before the first one, or on a stave
// without one, the result is empty and not an error.
TEST_F(KeySigSearchTest, KeySigForTick) {
  const auto d = AddKey(stave, 240, 10);
  const auto g = AddKey(stave, 960, 9);
  EXPECT_FALSE(KeySigUtils::KeySigForTick(List(), -1, stave.get()));
  EXPECT_FALSE(KeySigUtils::KeySigForTick(List(), 239, stave.get()));
  EXPECT_EQ(KeySigUtils::KeySigForTick(List(), 240, stave.get()), d);
  EXPECT_EQ(KeySigUtils::KeySigForTick(List(), 5000, stave.get()), g);
  const auto otherStave = NewStave("Other", 0, 1);
  EXPECT_FALSE(KeySigUtils::KeySigForTick(List(), 5000, otherStave.get()));
}

TEST_F(KeySigSearchTest, StaveKeysAnswerAsTheSearchDoes) {
  AddClef(stave, 0, 0);
  AddKey(stave, 240, 10);
  AddKey(stave, 960, 9);
  AddKey(stave, 960, 4);  // the later of two at one tick holds
  const auto otherStave = NewStave("Other", 0, 1);
  AddKey(otherStave, 0, 13);
  const auto bare = NewStave("Bare", 0, 2);
  // Built after the last AddKey, so it covers the signs of both staves.
  const StaveKeys keys = StaveKeys::Of(List());
  for (const auto& on : {stave, otherStave, bare}) {
    for (const Tick tick : {-1, 0, 239, 240, 959, 960, 5000}) {
      SCOPED_TRACE(fmt::format("{} at {}", on->GetName(), tick));
      const auto searched = KeySigUtils::KeySigForTick(List(), tick, on.get());
      // Where the search finds no signature, StaveKeys answers C major, so an empty result is
      // mapped to that before comparing.
      EXPECT_EQ(keys.At(on.get(), tick),
                searched ? searched->GetKeySigDetails().keySigType : KeySigUtils::kCMajor);
    }
  }
  // A literal value, since the comparison above would also pass if both look-ups picked the wrong
  // one of the two signs at 960.
  EXPECT_EQ(keys.At(stave.get(), 960), 4);
  EXPECT_EQ(keys.At(nullptr, 960), KeySigUtils::kCMajor);
}

TEST_F(KeySigSearchTest, SizeOfKeySignatures) {
  AddKey(stave, 0, 10);   // D major, 2 sharps
  AddKey(stave, 480, 9);  // G major, 1 sharp
  const auto otherStave = NewStave("Other", 0, 1);
  AddKey(otherStave, 0, 13);  // B major, 5 sharps
  AddKey(otherStave, 480, 8);

  // At 480 the staves change to one sharp and to none, and the widest stave decides: 1. With the
  // flag set, the count of the stave's previous key is added: 1 + 2 = 3 on the first stave, 0 + 5
  // = 5 on the other, so 5.
  EXPECT_EQ(*KeySigUtils::GetSizeOfKeySigForTick(List(), 600, false, All), (TickAndSpace{480, 1}));
  EXPECT_EQ(*KeySigUtils::GetSizeOfKeySigForTick(List(), 600, true, All), (TickAndSpace{480, 5}));
  EXPECT_EQ(*KeySigUtils::GetSizeOfKeySigForTick(List(), 0, false, All), (TickAndSpace{0, 5}));
  EXPECT_EQ(*KeySigUtils::GetSizeOfNextKeySigForTick(List(), 1, true, All), (TickAndSpace{480, 5}));
  EXPECT_FALSE(KeySigUtils::GetSizeOfNextKeySigForTick(List(), 481, true, All));

  const auto onStave = [&](const MusicObjectImpl* object) { return object->GetStave() == stave; };
  // With the other stave filtered out, the first stave's 1 + 2 = 3 is left.
  EXPECT_EQ(*KeySigUtils::GetSizeOfKeySigForTick(List(), 600, true, onStave),
            (TickAndSpace{480, 3}));

  const auto none = KeySigUtils::GetSizeOfKeySigForTick(
      List(), 600, false, [](const MusicObjectImpl*) { return false; });
  ASSERT_FALSE(none.has_value());
  EXPECT_EQ(none.error().code, 14);
  EXPECT_EQ(none.error().description,
            "Expected to find keySig for tick 600 in KeySigUtils::GetSizeOfKeySig, but found none");
}

// The look-ups read an index by stave built once per state of the list: it follows every
// addition and an object moved to another stave in place.
class ClefKeyIndexTest : public KeySigSearchTest {};

TEST_F(ClefKeyIndexTest, LookUpsFollowAddedSignsAndSignsMovedToAnotherStave) {
  const auto first = AddClef(stave, 0, 0);
  const auto otherStave = NewStave("Other", 0, 1);
  const auto other = AddClef(otherStave, 0, 3);
  const auto key = AddKey(stave, 240, 10);
  // These look-ups come before the changes below, so that an index already exists and would give
  // old answers if it were not renewed.
  EXPECT_EQ(*KeySigUtils::ClefForTick(List(), 500, stave.get()), first);
  EXPECT_EQ(KeySigUtils::KeySigForTick(List(), 500, stave.get()), key);

  const auto later = AddClef(stave, 480, 1);
  EXPECT_EQ(*KeySigUtils::ClefForTick(List(), 500, stave.get()), later);
  EXPECT_EQ(*KeySigUtils::ClefForTick(List(), 500, otherStave.get()), other);

  // Nothing is added or removed here, so a renewal that watched just the length of the list would
  // miss this move.
  key->SetStave(otherStave);
  EXPECT_FALSE(KeySigUtils::KeySigForTick(List(), 500, stave.get()));
  EXPECT_EQ(KeySigUtils::KeySigForTick(List(), 500, otherStave.get()), key);
  const auto onStave = [&](const MusicObjectImpl* object) { return object->GetStave() == stave; };
  // The stave still has two clefs that pass the predicate, but they do not count as key
  // signatures, so there is no size.
  EXPECT_FALSE(KeySigUtils::GetSizeOfKeySigForTick(List(), 500, false, onStave));
}

// Both keys have no accidentals, so the sum is 0 + 0, yet the space is kept to at least 1.
TEST_F(KeySigSearchTest, CMajorAfterCMajorHasSpaceOne) {
  AddKey(stave, 0, 8);
  AddKey(stave, 480, 8);
  EXPECT_EQ(*KeySigUtils::GetSizeOfKeySigForTick(List(), 480, true, All), (TickAndSpace{480, 1}));
}

TEST_F(KeySigSearchTest, NextClef) {
  AddClef(stave, 0, 0);
  AddClef(stave, 720, 1);
  // The search runs forward from the tick: from 1 it skips the clef at 0 and finds 720, while from
  // 721 nothing is left.
  EXPECT_EQ(*KeySigUtils::GetSizeOfNextClefForTick(List(), 1, All), (TickAndSpace{720, 1}));
  EXPECT_FALSE(KeySigUtils::GetSizeOfNextClefForTick(List(), 721, All));
}

}  // namespace
}  // namespace qv::test
