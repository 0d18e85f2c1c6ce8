/*
 * Checks the conversions between key names, key indexes, sharp counts and pitch classes, and the
 * transposing of keys. A valid index runs from 1 to 15 and equals the sharp count plus 8, with
 * flats counted as negative: 1 has seven flats, 8 none and 15 seven sharps. The functions need no
 * song; ShiftKeyIndex and TransposeKeyIndex change the index passed to them, so the tests hand
 * them a copy.
 */
#include "qvcore/notes/keysigutils.h"

#include <gtest/gtest.h>

#include <climits>

namespace qv::bl {
namespace {

TEST(KeySigUtilsTest, NamesToIndexes) {
  struct Row {
    const char* name;
    std::int32_t index;
  };
  // A major key and its relative minor share an index: D major and B minor are both 10. Case and
  // trailing spaces matter, and a name that is not recognised gives 8, C major; "Invalid" alone
  // gives 0.
  const Row rows[] = {
      {"D Major", 10},
      {"B Minor", 10},
      {"b minor", 8},
      {"Invalid", 0},
      {"", 8},
      {"C flat Major/A flat Minor", 1},
      {"A Major/F# Minor", 11},
      {"FSharp Minor", 11},
      {"CSharp Major", 15},
      {"D Major/B Minor ", 8},
      {"AFlat Minor", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(KeySigUtils::KeySigIndexFromName(row.name), row.index);
  }
}

TEST(KeySigUtilsTest, IndexesToNamesRoundTripInKeyOrder) {
  const auto order = KeySigUtils::GetKeyIndexOrder();
  EXPECT_EQ(order.front(), 8);
  EXPECT_EQ(order[7], 15);
  EXPECT_EQ(order.back(), 1);
  // The joint name and the major and minor names must each lead back to the same index.
  for (std::int32_t index : order) {
    SCOPED_TRACE(index);
    EXPECT_EQ(KeySigUtils::KeySigIndexFromName(KeySigUtils::KeySigNameFromIndex(index)), index);
    EXPECT_EQ(KeySigUtils::KeySigIndexFromName(KeySigUtils::MajorKeyName(index)), index);
    EXPECT_EQ(KeySigUtils::KeySigIndexFromName(KeySigUtils::MinorKeyName(index)), index);
  }
  EXPECT_EQ(KeySigUtils::KeySigNameFromIndex(8), "C Major/A Minor");
  EXPECT_EQ(KeySigUtils::KeySigNameFromIndex(0), "Invalid");
  EXPECT_EQ(KeySigUtils::KeySigNameFromIndex(16), "Invalid");
}

TEST(KeySigUtilsTest, CountsAndInvalidIndexes) {
  EXPECT_EQ(KeySigUtils::KeyIndexToSharps(1), -7);
  EXPECT_EQ(KeySigUtils::KeyIndexToSharps(15), 7);
  // INT_MAX marks an invalid index because 0 is a real count, that of C major.
  EXPECT_EQ(KeySigUtils::KeyIndexToSharps(0), INT_MAX);
  EXPECT_EQ(KeySigUtils::SharpsToKeyIndex(-7), 1);
  EXPECT_EQ(KeySigUtils::SharpsToKeyIndex(0), 8);
  EXPECT_EQ(KeySigUtils::SharpsToKeyIndex(7), 15);
  // A count beyond seven gives index 1 on either side, so 8 sharps do not become 15.
  EXPECT_EQ(KeySigUtils::SharpsToKeyIndex(8), 1);
  EXPECT_EQ(KeySigUtils::SharpsToKeyIndex(-8), 1);
  EXPECT_TRUE(KeySigUtils::UsesSharps(8));
  EXPECT_FALSE(KeySigUtils::UsesSharps(7));

  // Indexes from damaged files must not reach the 15-row tables.
  for (std::int32_t bad : {0, 16, -1, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(KeySigUtils::ValidKeyIndex(bad), 8);
    EXPECT_EQ(KeySigUtils::TonicPitchClass(bad), 0);
    EXPECT_EQ(KeySigUtils::TonicStep(bad), 0);
    std::int32_t key = bad;
    KeySigUtils::ShiftKeyIndex(key, 2);
    // The bad index is first replaced by 8, then moved up two semitones from C to D, which is 10.
    EXPECT_EQ(key, 10);
  }
}

TEST(KeySigUtilsTest, TransposeAndShiftKeys) {
  struct Row {
    const char* name;
    std::int32_t key;
    std::int32_t semitones;
    bool preferSharps;
    std::int32_t transposed;
  };
  // preferSharps picks between two spellings where both exist: C up one is 15 with seven sharps or
  // 3 with five flats. F has one spelling, 7. INT_MAX leaves 7 after division by 12, a fifth up
  // from C, hence 9.
  const Row rows[] = {
      {"E major up one, sharps fall back to F", 12, 1, true, 7},
      {"E major up one, flats", 12, 1, false, 7},
      {"C major up one, sharps", 8, 1, true, 15},
      {"C major up one, flats", 8, 1, false, 3},
      {"C major down one, flats", 8, -1, false, 1},
      {"C major down one, sharps", 8, -1, true, 13},
      {"C major up an octave", 8, 12, true, 8},
      {"D major down a tone", 10, -2, true, 8},
      {"huge amount does not overflow", 8, INT_MAX, true, 9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const KeySigDetails result =
        KeySigUtils::TransposeKeySig({row.key, 1}, {row.semitones, 0, row.preferSharps});
    EXPECT_EQ(result, (KeySigDetails{row.transposed, 1}));
    std::int32_t bare = row.key;
    KeySigUtils::TransposeKeyIndex(bare, {row.semitones, 0, row.preferSharps});
    EXPECT_EQ(bare, row.transposed);
  }

  struct ShiftRow {
    std::int32_t key;
    std::int32_t semitones;
    std::int32_t shifted;
  };
  // ShiftKeyIndex takes no preference: C up one gives the sharp key 15, C up three the flat key 5.
  // A shift of 0 keeps the spelling, so 2 and 15 stay as they are.
  const ShiftRow shifts[] = {{8, 1, 15}, {8, 3, 5}, {7, 1, 2}, {7, 2, 9}, {2, 0, 2}, {15, 0, 15}};
  for (const ShiftRow& row : shifts) {
    SCOPED_TRACE(testing::Message() << row.key << " + " << row.semitones);
    std::int32_t key = row.key;
    KeySigUtils::ShiftKeyIndex(key, row.semitones);
    EXPECT_EQ(key, row.shifted);
  }
}

TEST(KeySigUtilsTest, KeyEntriesRepeatEveryOctave) {
  using Entry = KeySigUtils::KeyEntry;
  // Pitch class 11 is step 6 in key 13 or step 7 in key 1. An octave down takes 12 from the pitch
  // and 7 from both steps but leaves the keys alone, which gives -1, -1 and 0.
  EXPECT_EQ(KeySigUtils::KeyEntryForPitchClass(11), (Entry{11, 6, 13, 7, 1}));
  EXPECT_EQ(KeySigUtils::KeyEntryForPitchClass(12), (Entry{12, 7, 8, 7, 8}));
  EXPECT_EQ(KeySigUtils::KeyEntryForPitchClass(-1), (Entry{-1, -1, 13, 0, 1}));
  EXPECT_EQ(KeySigUtils::KeyEntryForPitchClass(-12), (Entry{-12, -7, 8, -7, 8}));
  EXPECT_EQ(KeySigUtils::KeyEntryForPitchClass(24), (Entry{24, 14, 8, 14, 8}));
  EXPECT_EQ(KeySigUtils::RelativeStep(7, 3), 0);  // F in F major is the tonic
  EXPECT_EQ(KeySigUtils::RelativeStep(7, 0), 4);  // C is the fifth
}

}  // namespace
}  // namespace qv::bl
