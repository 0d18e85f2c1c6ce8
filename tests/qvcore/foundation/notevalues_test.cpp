/*
 * Covers the mapping between tick durations and note values, with the length of a crotchet in
 * ticks as the scale. The first half matches a duration to the nearest row of a dotted or
 * double-dotted table and checks the fixed properties of note types. The second half builds a list
 * of named durations for a language, then searches it by name, by exact duration and by nearest
 * duration. In both halves a tie goes to the longer value.
 */
#include "qvcore/foundation/notevalues.h"

#include <gtest/gtest.h>

#include "qvcore/foundation/notedurationnames.h"

namespace qv {
namespace {

TEST(NoteValuesTest, FindNoteTypeForDurationPicksNearestValue) {
  struct Row {
    const char* name;
    bool doubleDots;
    Tick crotchet;
    Tick duration;
    DottedNoteType expected;
  };
  // With a crotchet of 240, the midpoint between 240 and 360 is 300: 300 goes to the dotted
  // crotchet and 299 to the plain one. Durations past the end take the longest row, which is 3360
  // ticks for the double-dotted breve and 2880 for the dotted one. A crotchet length of zero is
  // accepted and gives the shortest row.
  const Row rows[] = {
      {"crotchet", true, 240, 240, {0, NoteType::Crotchet}},
      {"dotted crotchet", false, 240, 360, {1, NoteType::Crotchet}},
      {"double-dotted crotchet", true, 240, 420, {2, NoteType::Crotchet}},
      {"420 without double dots ties to the minim", false, 240, 420, {0, NoteType::Minim}},
      {"halfway between crotchet and dotted crotchet goes longer",
       false,
       240,
       300,
       {1, NoteType::Crotchet}},
      {"just below halfway goes shorter", false, 240, 299, {0, NoteType::Crotchet}},
      {"one tick", true, 240, 1, {0, NoteType::HemiDemiSemiQuaver}},
      {"zero ticks", false, 240, 0, {0, NoteType::HemiDemiSemiQuaver}},
      {"beyond the table, double dots", true, 240, 10000, {2, NoteType::Breve}},
      {"beyond the table, single dots", false, 240, 10000, {1, NoteType::Breve}},
      {"crotchet of 96 ticks", false, 96, 48, {0, NoteType::Quaver}},
      {"huge duration does not overflow", true, 240, 2'000'000'000, {2, NoteType::Breve}},
      {"no crotchet length gives the shortest row",
       true,
       0,
       240,
       {0, NoteType::HemiDemiSemiQuaver}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The choice of table can change the answer for the same duration: 420 is a double-dotted
    // crotchet in one, but in the other it lies midway between 360 and 480 and becomes a minim.
    const DurationTable table =
        row.doubleDots ? GetDoubleDottedDurationTable() : GetDottedDurationTable();
    EXPECT_EQ(FindNoteTypeForDuration(table, row.crotchet, row.duration), row.expected);
  }
}

TEST(NoteValuesTest, LengthsNamesAndBeamCounts) {
  struct Row {
    NoteType type;
    std::int32_t length;
    const char* name;
    std::int32_t beams;
  };
  // Lengths are relative to a crotchet of 64 and double with each longer type. Below the crotchet
  // each halving adds a beam, so 32 has one and 4 has four. Invalid is a listed type with a name,
  // whereas the values 9 and -1 get an empty one.
  const Row rows[] = {
      {NoteType::HemiDemiSemiQuaver, 4, "HemiDemiSemiQuaver", 4},
      {NoteType::DemiSemiQuaver, 8, "DemiSemiQuaver", 3},
      {NoteType::SemiQuaver, 16, "SemiQuaver", 2},
      {NoteType::Quaver, 32, "Quaver", 1},
      {NoteType::Crotchet, 64, "Crotchet", 0},
      {NoteType::Breve, 512, "Breve", 0},
      {NoteType::Invalid, 0, "Invalid", 0},
      {static_cast<NoteType>(9), 0, "", 0},
      {static_cast<NoteType>(-1), 0, "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GetNoteTypeLength(row.type), row.length);
    EXPECT_EQ(NoteTypeName(row.type), row.name);
    EXPECT_EQ(BeamCountForNoteType(row.type), row.beams);
  }
}

TEST(NoteDurationNamesTest, TwentyOneRowsInBothLanguages) {
  // The shortest note has no dotted form and the next, 30, has a single dot at most. The six from
  // 60 up have plain, dotted and double-dotted rows: 1 + 2 + 18 = 21.
  const std::vector<Tick> expected{15,  30,  45,  60,  90,  105,  120,  180,  210,  240, 360,
                                   420, 480, 720, 840, 960, 1440, 1680, 1920, 2880, 3360};
  struct Row {
    const char* language;
    const char* row0;
    const char* row14;
  };
  // The language must match exactly. Upper case or a trailing space misses "qvwusa" and gives the
  // British names.
  const Row rows[] = {
      {"qvweng", "Hemidemisemiquaver", "Double-dotted Minim"},
      {"qvwusa", "Sixty-fourth Note", "Doubled-dotted Half Note"},
      {"QVWUSA", "Hemidemisemiquaver", "Double-dotted Minim"},
      {"qvwusa ", "Hemidemisemiquaver", "Double-dotted Minim"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language);
    const NoteDurationNames names = BuildNoteDurationNames(240, row.language);
    ASSERT_EQ(names.GetEntries().size(), 21u);
    std::vector<Tick> durations;
    for (const auto& entry : names.GetEntries()) durations.push_back(entry.duration);
    EXPECT_EQ(durations, expected);
    EXPECT_EQ(names.GetEntries()[0].name, row.row0);
    // Row 14 is 840 ticks, a minim of 480 times 1.75.
    EXPECT_EQ(names.GetEntries()[14].name, row.row14);
  }
}

TEST(NoteDurationNamesTest, LookUpsAndQuantise) {
  const NoteDurationNames names = BuildNoteDurationNames(240, "qvweng");
  EXPECT_TRUE(names.Contains("Dotted Quaver"));
  EXPECT_FALSE(names.Contains("dotted quaver"));
  EXPECT_EQ(names.DurationOfName("Minim"), 480);
  EXPECT_EQ(names.DurationOfName(""), 0);
  // There is no such row, and an unknown name gives 0, not an error.
  EXPECT_EQ(names.DurationOfName("Dotted Hemidemisemiquaver"), 0);
  EXPECT_EQ(names.NameOfDuration(360), "Dotted Crotchet");
  EXPECT_EQ(names.NameOfDuration(361), "");

  EXPECT_EQ(names.QuantiseDuration(250), 240);
  // The midpoint between 360 and 420 is 390, so 400 goes up.
  EXPECT_EQ(names.QuantiseDuration(400), 420);
  EXPECT_EQ(names.QuantiseDuration(300), 360);  // halfway between 240 and 360 goes longer
  EXPECT_EQ(names.QuantiseDuration(1), 15);
  // With no entries there is no nearest row, and the result is 0.
  EXPECT_EQ(NoteDurationNames().QuantiseDuration(240), 0);
}

}  // namespace
}  // namespace qv
