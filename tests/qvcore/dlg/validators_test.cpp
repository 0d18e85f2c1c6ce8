/*
 * Pins down what the dialog validators promise. IsValidInput judges a text that may still be half
 * typed, such as a lone sign, Check judges the finished text, and ErrorReport gives the message
 * boxes a refusal would show. CompositeValidator builds on the others: it asks its parts and
 * merges their reports, in a mode that needs one part or all of them to agree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qvcore/dlg/compositevalidator.h"
#include "qvcore/dlg/doublerangevalidator.h"
#include "qvcore/dlg/rangevalidator.h"
#include "qvcore/dlg/regexvalidator.h"
#include "qvcore/dlg/stringlookupvalidator.h"

namespace qv::dlg {
namespace {

using Boxes = std::vector<std::string>;

TEST(RangeValidatorTest, FiltersSignsByRangeAndChecksTheWholeText) {
  RangeValidator midi(0, 127);
  // No value from 0 to 127 can begin with a minus, so the sign is refused as soon as it is typed.
  EXPECT_FALSE(midi.IsValidInput("-", false));
  EXPECT_TRUE(midi.IsValidInput("+", false));  // the maximum lies above 0
  EXPECT_FALSE(midi.IsValidInput("1a", false));
  EXPECT_TRUE(midi.IsValidInput("12", false));
  // Empty text passes unless the validator is made required, as the next test does.
  EXPECT_TRUE(midi.Check(""));
  EXPECT_TRUE(midi.Check("127"));
  EXPECT_FALSE(midi.Check("300"));
  // Twenty digits overflow a 64-bit integer; the text must be refused, not wrapped round to a
  // number that might lie in range.
  EXPECT_FALSE(midi.Check("99999999999999999999"));
  EXPECT_EQ(midi.ErrorReport(), Boxes{"value must be in range 0 to 127"});
  midi.SetErrorString("Semitones must be between -11 and 11.");
  EXPECT_EQ(midi.ErrorReport(), Boxes{"Semitones must be between -11 and 11."});

  RangeValidator offset(-100, 100);
  EXPECT_TRUE(offset.IsValidInput("-5", false));
  EXPECT_TRUE(offset.IsValidInput("+5", false));
  // Both limits belong to the range: -100 passes and -101 is the first value refused below it.
  EXPECT_TRUE(offset.Check("-100"));
  EXPECT_FALSE(offset.Check("-101"));
}

TEST(RangeValidatorTest, RequiredFieldRefusesTheEmptyText) {
  RangeValidator velocity(0, 127);
  velocity.SetRequired(true);
  EXPECT_FALSE(velocity.Check(""));
  EXPECT_TRUE(velocity.Check("64"));
}

TEST(DoubleRangeValidatorTest, OrdersLimitsAndReadsPlainDecimalsOnly) {
  // The limits are given high first; the report at the end shows them swapped into order.
  DoubleRangeValidator offset(100.0, -100.0);
  EXPECT_FALSE(offset.IsValidInput("1e5", false));
  struct Case {
    const char* text;
    bool valid;
  };
  // A digit must follow the point, so ".5" passes and "5." does not. Empty text is refused here
  // without SetRequired, unlike in RangeValidator.
  for (const Case& row :
       {Case{"-100", true}, Case{"100", true}, Case{".5", true}, Case{"100.5", false},
        Case{"", false}, Case{"5.", false}, Case{"1.2.3", false}, Case{"+7", true}}) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(offset.Check(row.text), row.valid);
  }
  // The last text checked, "+7", was valid, so the report describes the range and not the latest
  // result.
  EXPECT_EQ(offset.ErrorReport(), Boxes{"value must be in range -100.000000 to 100.000000"});
}

TEST(CompositeValidatorTest, AnyModeJoinsTheRefusalsWithOr) {
  CompositeValidator duration(
      {std::make_shared<RangeValidator>(0, 128),
       std::make_shared<StringLookupValidator>(std::vector<std::string>{"[all]"})},
      CompositeValidator::kAny);
  // "[all]" is no number, yet the lookup part accepts it, and one agreeing part is enough in this
  // mode.
  EXPECT_TRUE(duration.Check("[all]"));
  EXPECT_TRUE(duration.Check("7"));
  EXPECT_FALSE(duration.Check("all"));
  EXPECT_FALSE(duration.Check("200"));
  EXPECT_EQ(duration.ErrorReport(),
            Boxes{"value must be in range 0 to 128 or\nvalue must be selected from dropdown"});
}

TEST(CompositeValidatorTest, AllModeShowsAnUnnamedPartsOwnBoxFirst) {
  CompositeValidator both(
      {std::make_shared<DoubleRangeValidator>(0.0, 1.0), std::make_shared<RangeValidator>(0, 5),
       std::make_shared<RangeValidator>(0, 6)},
      CompositeValidator::kAll);
  // 9 lies outside all three ranges. The double range gets a box of its own, while the two integer
  // ranges share one joined by "and".
  EXPECT_FALSE(both.Check("9"));
  EXPECT_EQ(both.ErrorReport(),
            (Boxes{"value must be in range 0.000000 to 1.000000",
                   "value must be in range 0 to 5 and\nvalue must be in range 0 to 6"}));
  // With no parts, nothing can refuse in the all mode and nothing can accept in the any mode.
  EXPECT_TRUE(CompositeValidator({}, CompositeValidator::kAll).Check("x"));
  EXPECT_FALSE(CompositeValidator({}, CompositeValidator::kAny).Check("x"));
}

TEST(RegexValidatorTest, SearchesThePatternAnywhere) {
  RegexValidator search(R"(\d+)", "", "");
  EXPECT_TRUE(search.Check("ab12"));
  // An empty message argument makes the report fall back on a default text that quotes the
  // pattern.
  EXPECT_EQ(search.ErrorReport(), Boxes{R"(value does not match expression \d+)"});
  // The first pattern judges the finished text and the second the typing; the second uses * so
  // that an emptied edit is still allowed.
  RegexValidator whole(R"(^\d+$)", R"(^\d*$)", "digits only");
  EXPECT_FALSE(whole.Check("ab12"));
  EXPECT_FALSE(whole.IsValidInput("a", false));
  EXPECT_EQ(whole.ErrorReport(), Boxes{"digits only"});
  // A lone parenthesis is not a valid expression; Check then answers false even for the same text,
  // and no exception reaches the caller.
  EXPECT_FALSE(RegexValidator("(", "", "").Check("("));
}

TEST(StringLookupValidatorTest, MatchesExactlyAndTypesFreely) {
  StringLookupValidator names({"Quaver", "Crotchet"});
  // Typing is not filtered against the list, since a half-typed name would not be in it yet.
  EXPECT_TRUE(names.IsValidInput("anything", false));
  EXPECT_TRUE(names.Check("Crotchet"));
  EXPECT_FALSE(names.Check("crotchet"));
  EXPECT_EQ(names.ErrorReport(), Boxes{"value must be selected from dropdown"});
}

}  // namespace
}  // namespace qv::dlg
