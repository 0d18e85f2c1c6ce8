/*
 * Follows filter settings between Filter, the texts in Config and FilterList. A filter is stored
 * as three texts under the name of its set: 30 flag characters, 128 controller characters and an
 * override with three states. ReadFilter reports a bad text as an error, which FilterList turns
 * into default values plus an entry in the list it returns. Saving goes through the sets in a
 * fixed order and throws at a missing one.
 */
#include "qvcore/foundation/filter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "notifier/notifier.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/filterlist.h"

namespace qv {
namespace {

// The rightmost character is bit 0, so the 64 ones at the end set controllers 0 to 63 and the
// zeros in front leave 64 to 127 clear.
const std::string kDefaultControllers = std::string(64, '0') + std::string(64, '1');

class FilterTest : public ::testing::Test {
 protected:
  // Declared before config, which keeps its address: members are built in this order and destroyed
  // in reverse, so the notifier outlives the configuration.
  Notifier notifier;
  Config config{&notifier};
};

TEST(FilterBitsTest, TextsReadAsTheStandardBitSetReadsThem) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;  // the 30-character form, empty for an error
  } const cases[] = {
      {"short text fills from bit 0", "101", std::string(27, '0') + "101"},
      {"first 30 of 40 characters", std::string(10, '1') + std::string(30, '0'),
       std::string(10, '1') + std::string(20, '0')},
      {"only the used characters are checked", std::string(30, '0') + "x", std::string(30, '0')},
      {"empty text clears every bit", "", std::string(30, '0')},
      {"digit other than 0 and 1", "2", ""},
      {"blank", " 1", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Just the first 30 characters count. In the 40-character row these are ten ones and twenty
    // zeros, and in the row after it the x stands at place 31 and is not looked at.
    const auto bits = ParseBitText<Filter::kFlagCount>(row.text);
    if (row.expected.empty()) {
      ASSERT_FALSE(bits);
      EXPECT_EQ(bits.error().kind, ErrorKind::Malformed);
    } else {
      ASSERT_TRUE(bits);
      EXPECT_EQ(bits->to_string(), row.expected);
    }
  }
}

TEST(FilterBitsTest, ATrackAndAStaveAreEachChosenByEitherOfTheirTwoBits) {
  for (unsigned choice = 0; choice < 16; ++choice) {  // bits 0 to 3: the two radio pairs
    SCOPED_TRACE(choice);
    Filter filter;
    // Replaces the low four bits and keeps the other defaults. Choice 5 is 0101 and sets both
    // track bits but no stave bit, so placement fails; choice 6 is 0110 and has one of each, so it
    // passes.
    filter.flags = Filter::Flags{(filter.flags.to_ulong() & ~0xFul) | choice};
    const bool track = (choice & 0x5) != 0;  // Use Current Track or Tracks
    const bool stave = (choice & 0xA) != 0;  // Use Current Stave or Staves
    EXPECT_EQ(filter.ChoosesTrack(), track);
    EXPECT_EQ(filter.ChoosesStave(), stave);
    EXPECT_EQ(filter.PassesPlacement(), track && stave);
  }
}

TEST_F(FilterTest, AFreshConfigurationGivesTheDefaultFilter) {
  const auto filter = ReadFilter(config, "Play");
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->overrideControlChange, std::optional<bool>(true));
  EXPECT_EQ(filter->flags.to_string(), kDefaultFilterFlags);
  EXPECT_EQ(filter->controlChanges.to_string(), kDefaultControllers);
  EXPECT_TRUE(filter->controlChanges.test(0));
  EXPECT_FALSE(filter->controlChanges.test(64));
  EXPECT_TRUE(filter->Test(FilterBit::Tracks));
  EXPECT_FALSE(filter->Test(FilterBit::UseCurrentTrack));
  EXPECT_EQ(*filter, Filter{});
}

TEST_F(FilterTest, WrittenFiltersReadBackWithAllThreeOverrideStates) {
  for (const std::optional<bool> override :
       {std::optional<bool>(), std::optional<bool>(false), std::optional<bool>(true)}) {
    SCOPED_TRACE(override ? (*override ? "true" : "false") : "unset");
    Filter written;
    written.overrideControlChange = override;
    written.flags.reset(static_cast<std::size_t>(FilterBit::Lyrics));
    // Controller 127 is clear by default, so a read that fell back to the defaults would not equal
    // what was written.
    written.controlChanges.set(127);
    WriteFilter(config, "Merge", written);
    EXPECT_EQ(config.GetString("Filters.Merge.Flags", "").size(), 30u);
    EXPECT_EQ(config.GetString("Filters.Merge.ControlChanges", "").size(), 128u);
    const auto read = ReadFilter(config, "Merge");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, written);
  }
  Filter unset;
  unset.overrideControlChange.reset();
  WriteFilter(config, "Paste", unset);
  // The unset state needs a word of its own, because a missing entry reads as true, as the fresh
  // configuration shows.
  EXPECT_EQ(config.GetString("Filters.Paste.OverrideControlChange", ""), "indeterminate");
}

TEST_F(FilterTest, AnUnreadableTextIsAnErrorOfItsField) {
  config.SetString("Filters.Record.ControlChanges", "2");
  const auto controllers = ReadFilter(config, "Record");
  ASSERT_FALSE(controllers);
  EXPECT_EQ(controllers.error().kind, ErrorKind::Malformed);
  // A different set from the one above, so this failure comes from the flags and not from the
  // broken controllers of Record.
  config.SetString("Filters.Play.Flags", "10a");
  EXPECT_FALSE(ReadFilter(config, "Play"));
}

TEST_F(FilterTest, LoadingFillsTheEightSetsAndABrokenSetFallsBackToTheDefaults) {
  FilterList list;
  EXPECT_TRUE(list.Load(config).empty());
  ASSERT_EQ(list.size(), 8u);
  // Counts along with the iteration, which proves that the types run from 0 to 7 in order and
  // without gaps.
  int expectedType = 0;
  for (const auto& [type, filter] : list) {
    EXPECT_EQ(static_cast<int>(type), expectedType++);
    EXPECT_EQ(filter, Filter{});
  }

  // Short but valid, so it is no error: bits 0 and 2 are set, all others are cleared, and the
  // value is 5.
  config.SetString("Filters.Play.Flags", "101");
  config.SetString("Filters.Merge.ControlChanges", "not bits");
  list[FilterList::Type::Merge].flags.reset();  // replaced by the load
  const auto errors = list.Load(config);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].type, FilterList::Type::Merge);
  EXPECT_EQ(errors[0].error.kind, ErrorKind::Malformed);
  // One unreadable field resets the whole set. Its flags were cleared before the load, so equality
  // shows that the defaults were really assigned and not just left in place.
  EXPECT_EQ(list.at(FilterList::Type::Merge), Filter{});
  EXPECT_EQ(list.at(FilterList::Type::Play).flags.to_ulong(), 0b101u);
  EXPECT_EQ(list.size(), 8u);
}

TEST_F(FilterTest, SavingWritesEverySetAndAMissingTypeStopsAfterTheSetsBeforeIt) {
  FilterList list;
  (void)list.Load(config);
  list[FilterList::Type::Record].overrideControlChange = false;
  list.Save(config);
  for (const auto& set : FilterList::kSets) {
    SCOPED_TRACE(set.name);
    EXPECT_EQ(config.GetString("Filters." + std::string(set.name) + ".Flags", ""),
              kDefaultFilterFlags);
  }
  EXPECT_EQ(config.GetString("Filters.Record.OverrideControlChange", ""), "false");

  Notifier otherNotifier;
  // A new configuration holds nothing from the save above, so what is found in it was written by
  // the failing call.
  Config fresh{&otherNotifier};
  list.erase(FilterList::Type::Paste);
  try {
    list.Save(fresh);
    FAIL() << "no exception";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "invalid map<K, T> key");
  }
  // The fallback "none" tells an entry that was never written from one with a value. Merge comes
  // before the missing Paste and stays written, with no rollback, while Default comes after it and
  // is not reached.
  EXPECT_EQ(fresh.GetString("Filters.Merge.Flags", "none"), kDefaultFilterFlags);
  EXPECT_EQ(fresh.GetString("Filters.Paste.Flags", "none"), "none");
  EXPECT_EQ(fresh.GetString("Filters.Default.Flags", "none"), "none");
}

}  // namespace
}  // namespace qv
