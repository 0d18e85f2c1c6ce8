/*
 * Checks how typed positions such as bar:beat:tick are read into numbers, and what a bad one does
 * to an edit of a note. The parser tests compare tables of texts with the expected fields; the
 * last test sends the text through EditSelected, where a failed reading has to stop the edit
 * before track or stave change.
 */
#include "qvcore/model/parseposition.h"

#include <gtest/gtest.h>

#include "qvcore/model/musicobjectfixture.h"
#include "qvcore/records/editselectedargs.h"

namespace qv::test {
namespace {

TEST(ParsePositionTest, ReadsAbsoluteRelativeAndTickForms) {
  // Absolute bars and beats are stored from 0, so 3:2 becomes 2 and 1, while ticks stay as typed.
  // A missing piece gives 0, not -1.
  const struct {
    const char* text;
    BarBeatTick expected;
  } rows[] = {
      {"", {0, 0, 0, false, 1}},
      {"3:2:10", {2, 1, 10, false, 1}},
      {"1", {0, 0, 0, false, 1}},
      {"0:0:-5", {0, 0, -5, true, 1}},  // relative: signed and not counted from 1
      {"+1:0:0", {1, 0, 0, true, 1}},
      {"480T", {0, 0, 480, false, 1}},
      {"2::7", {1, 0, 7, false, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const auto position = ParsePosition(row.text, 1);
    ASSERT_TRUE(position);
    EXPECT_EQ(*position, row.expected);
  }
}

TEST(ParsePositionTest, MistypedNumbersAreErrorsNotExceptions) {
  // These lack a digit where one is needed, or have too many for the number type.
  for (const char* text : {"2:x", "x", "123456789012345678901234567890", "T", "-"}) {
    SCOPED_TRACE(text);
    const auto position = ParsePosition(text, 1);
    ASSERT_FALSE(position);
    EXPECT_EQ(position.error().code, Error::kDefaultCode);
  }
}

// Each piece is read up to the first character that is not part of its number.
TEST(PositionTextReading, APieceEndsAtItsFirstNonDigit) {
  const struct {
    const char* text;
    BarBeatTick expected;
  } rows[] = {
      {"12x", {11, 0, 0, false, 1}},
      {"1-2", {1, 0, 0, true, 1}},  // relative: the "-" after the number ends it
      {"1:2:3q", {0, 1, 3, false, 1}},
      {" 4 :2", {3, 1, 0, false, 1}},
      {"1:2:", {0, 1, 0, false, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const auto position = ParsePosition(row.text, 1);
    ASSERT_TRUE(position);
    EXPECT_EQ(*position, row.expected);
  }
  // The base passed is 0, yet an empty text gives back kOneBased.
  const auto empty = ParsePosition("", 0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->oneBased, BarBeatTick::kOneBased) << "an empty text shows counted from 1";
}

TEST_F(MusicObjectTest, EditSelectedWithAMistypedPositionChangesNothing) {
  auto note = AddNote(700, 35);
  StartOperation();
  const auto before = UndoCount();
  records::EditSelectedArgs args;
  // Track and stave are valid here, so an edit applied piece by piece would show in them.
  args.position = "2:x";
  args.trackName = "Bass";
  args.staveName = "Lower";
  ASSERT_FALSE(note->EditSelected(args));
  EXPECT_EQ(note->GetTick(), 700);
  EXPECT_EQ(note->GetTrack(), tracks[0]);
  EXPECT_EQ(UndoCount(), before);

  args.position = "3:2:10";
  ASSERT_TRUE(note->EditSelected(args));
  // Bar 3 is two bars of 960 in and beat 2 one beat of 240, plus 10 ticks: 2170. The changes of
  // tick, track and stave add a single undo entry.
  EXPECT_EQ(note->GetTick(), 2 * 960 + 240 + 10);
  EXPECT_EQ(note->GetTrack(), tracks[1]);
  EXPECT_EQ(note->GetStave(), staves[1]);
  EXPECT_EQ(UndoCount(), before + 1);
}

}  // namespace
}  // namespace qv::test
