/*
 * Drives the goto and layout forms through their FormState. A test writes a control's value,
 * reports the matching ControlEvent through OnControl and reads the state back. Open has to run
 * first to bring the record's values into the controls, and Accept copies them back to the args
 * record. Accept returns an empty optional when the dialog may close, so
 * EXPECT_FALSE(form.Accept()) means that OK succeeded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvcore/dlg/gotoform.h"
#include "qvcore/dlg/layoutform.h"

namespace qv::dlg {
namespace {

TEST(GotoTextTest, ParseAndFormatFollowTheTypedLetter) {
  struct Case {
    const char* text;
    GotoForm::Parsed parsed;
    const char* asPage;
    const char* asBar;
  };
  // A leading p or b, in either case, sets the page flag, so "B7" gives false and "7". Without
  // such a letter the flag passed to Parse stands: "12" and "x5" both come out as page, and the x
  // is dropped.
  const Case cases[] = {
      {"", {true, ""}, "p", "b"},         {"b34", {false, "34"}, "p34", "b34"},
      {"B7", {false, "7"}, "p7", "b7"},   {"p12", {true, "12"}, "p12", "b12"},
      {"12", {true, "12"}, "p12", "b12"}, {"x5", {true, "5"}, "p5", "b5"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(GotoForm::Parse(row.text, true), row.parsed);
    EXPECT_EQ(GotoForm::Format(row.text, true), row.asPage);
    EXPECT_EQ(GotoForm::Format(row.text, false), row.asBar);
  }
}

class GotoFormTest : public ::testing::Test {
 protected:
  void Type(const std::string& text) {
    // The fatal assertion returns from this helper alone, so refused text never reaches the state,
    // though the calling test runs on.
    ASSERT_TRUE(form.AcceptsInput(GotoForm::kText, text)) << text;
    state.SetText(GotoForm::kText, text);
    form.OnControl(GotoForm::kText, ControlEvent::TextChanged);
  }
  void Click(int radio) {
    // CheckRadio takes a position in the listed group, not an id.
    state.CheckRadio({GotoForm::kPage, GotoForm::kBar}, radio == GotoForm::kPage ? 0 : 1);
    form.OnControl(radio, ControlEvent::Clicked);
  }

  // The order of these members matters: the form is built on args and writes to it in Accept, and
  // state refers into the form.
  records::GotoArgs args{"p1", false};
  GotoForm form{args};
  FormState& state = form.State();
};

TEST_F(GotoFormTest, OpensWithTheRecordsKindAndKeepsRadiosAndTextInStep) {
  form.Open();
  // The record holds "p1" with isPage false, and the flag wins over the letter.
  EXPECT_EQ(state.Text(GotoForm::kText), "b1");
  EXPECT_TRUE(state.IsChecked(GotoForm::kBar));
  EXPECT_FALSE(state.IsChecked(GotoForm::kPage));
  Type("b34");
  Click(GotoForm::kPage);
  EXPECT_EQ(state.Text(GotoForm::kText), "p34");
  // A second click on the same radio must not add another letter or change the digits.
  Click(GotoForm::kPage);
  EXPECT_EQ(state.Text(GotoForm::kText), "p34");
  // Digits without a letter keep the current kind, here page.
  Type("12");
  EXPECT_TRUE(state.IsChecked(GotoForm::kPage));
  Click(GotoForm::kBar);
  EXPECT_EQ(state.Text(GotoForm::kText), "b12");
  Type("b5");
  EXPECT_TRUE(state.IsChecked(GotoForm::kBar));
  EXPECT_FALSE(form.Accept());
  EXPECT_EQ(args.text, "5");
  EXPECT_FALSE(args.isPage);
}

TEST_F(GotoFormTest, RefusesALetterWithoutDigitsAndTypedCapitals) {
  form.Open();
  // A lone letter passes as typing, since digits may follow, but is refused on OK.
  Type("p");
  const std::optional<Refusal> refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->boxes, std::vector<std::string>{"Invalid goto value"});
  EXPECT_EQ(args.text, "p1");
  // The typing filter is stricter than Parse, which does read a capital.
  EXPECT_FALSE(form.AcceptsInput(GotoForm::kText, "P"));
  EXPECT_FALSE(form.AcceptsInput(GotoForm::kText, "b3x"));
  Type("");
  EXPECT_FALSE(form.Accept());
  EXPECT_EQ(args.text, "");
  // The p typed earlier moved the kind to page, and clearing the text keeps it.
  EXPECT_TRUE(args.isPage);
}

class LayoutFormTest : public ::testing::Test {
 protected:
  LayoutFormTest() {
    args.divisionFactors = {"0.25", "0.5", "1", "2", "4"};
    args.divisionFactorIndex = 2;
    args.widthFactor = 100;
    args.staveSizeStep = 2;
    args.ticksPerDivision = 120;
    args.crotchetTicks = 240;
    args.unitsFactor = 1.0;
    args.unitName = "mm";
  }
  void Leave(int edit, const std::string& text) {
    state.SetText(edit, text);
    form.OnControl(edit, ControlEvent::FocusLost);
  }

  records::LayoutArgs args;
  LayoutForm form{args};
  FormState& state = form.State();
};

TEST_F(LayoutFormTest, DivisionSliderSetsTicksAndLabel) {
  form.Open();
  EXPECT_EQ(state.Get(LayoutForm::kDivisionSlider).position, 2);
  EXPECT_EQ(state.Text(LayoutForm::kDivisionLabel), "60");
  const struct {
    int ticks;
    // With these settings the ticks are 120 times the division factor and the label is half the
    // ticks: factor 0.25 gives 30 and "15".
    const char* label;
  } positions[] = {{30, "15"}, {60, "30"}, {120, "60"}, {240, "120"}, {480, "240"}};
  for (int position = 0; position < 5; ++position) {
    SCOPED_TRACE(position);
    state[LayoutForm::kDivisionSlider].position = position;
    form.OnControl(LayoutForm::kDivisionSlider, ControlEvent::Scrolled);
    EXPECT_EQ(state.Text(LayoutForm::kDivisionLabel), positions[position].label);
    ASSERT_FALSE(form.Accept());
    EXPECT_EQ(args.ticksPerDivision, positions[position].ticks);
  }
}

TEST_F(LayoutFormTest, UntouchedSliderKeepsTheTicksAndEverythingRoundTrips) {
  form.Open();
  EXPECT_EQ(state.Text(LayoutForm::kStaveLabel), "100.00mm");
  EXPECT_EQ(state.Get(LayoutForm::kStaveSlider).position, 2);
  EXPECT_EQ(state.Get(LayoutForm::kWidthSlider).position, 100);
  const records::LayoutArgs before = args;
  ASSERT_FALSE(form.Accept());
  EXPECT_EQ(args, before);
}

TEST_F(LayoutFormTest, LeftEditsAreLimitedAndMoveTheirSliders) {
  form.Open();
  // Leaving the edit limits 12 to 8 and moves the slider along. The label fits 50 plus 25 for each
  // step: 100 at step 2, 250 at step 8.
  Leave(LayoutForm::kStaveSize, "12");
  EXPECT_EQ(state.Text(LayoutForm::kStaveSize), "8");
  EXPECT_EQ(state.Get(LayoutForm::kStaveSlider).position, 8);
  EXPECT_EQ(state.Text(LayoutForm::kStaveLabel), "250.00mm");
  Leave(LayoutForm::kWidth, "30");
  EXPECT_EQ(state.Text(LayoutForm::kWidth), "50");
  EXPECT_EQ(state.Get(LayoutForm::kWidthSlider).position, 50);
  Leave(LayoutForm::kWidth, "");
  EXPECT_EQ(state.Text(LayoutForm::kWidth), "50");
  // Text without a number leaves the slider where it was.
  Leave(LayoutForm::kStaveSize, "abc");
  EXPECT_EQ(state.Get(LayoutForm::kStaveSlider).position, 8);
  state[LayoutForm::kWidthSlider].position = 150;
  form.OnControl(LayoutForm::kWidthSlider, ControlEvent::Scrolled);
  EXPECT_EQ(state.Text(LayoutForm::kWidth), "150");
}

// OK before the focus left an edit still stores a number within the slider's range; a text
// the caller could not read keeps the dialog open.
TEST_F(LayoutFormTest, OkLimitsTypedNumbersAndRefusesTextsThatAreNone) {
  form.Open();
  state.SetText(LayoutForm::kStaveSize, "12");
  state.SetText(LayoutForm::kWidth, "900");
  // No FocusLost was sent, so Accept itself must turn 12 into 8 and 900 into 200.
  ASSERT_FALSE(form.Accept());
  EXPECT_EQ(args.staveSizeStep, 8);
  EXPECT_EQ(args.widthFactor, 200);
  state.SetText(LayoutForm::kStaveSize, "abc");
  EXPECT_TRUE(form.Accept());
}

TEST(LayoutFormRulesTest, LeadingNumbersAndDivisionPositions) {
  // Leading blanks are skipped and reading stops at the first character that is no digit. Too
  // large a number saturates at the largest 32-bit int, and nullopt means that no number was
  // found.
  EXPECT_EQ(LayoutForm::LeadingNumber("  12abc"), 12);
  EXPECT_EQ(LayoutForm::LeadingNumber("-3"), -3);
  EXPECT_EQ(LayoutForm::LeadingNumber("99999999999999999999"), 2147483647);
  EXPECT_EQ(LayoutForm::LeadingNumber("x1"), std::nullopt);
  EXPECT_EQ(LayoutForm::LeadingNumber(""), std::nullopt);
  EXPECT_EQ(LayoutForm::DivisionPosition(240, 10), 0);
  // The positions stand for 30, 60, 120, 240 and 480 ticks. 61 goes up to 120 at position 2
  // although 60 is nearer, and values beyond either end take the end position.
  EXPECT_EQ(LayoutForm::DivisionPosition(240, 61), 2);
  EXPECT_EQ(LayoutForm::DivisionPosition(240, 5000), 4);
}

}  // namespace
}  // namespace qv::dlg
