// Number fields as the user meets them: a refusal names its field once, whatever its label
// looks like, and the Layout dialog keeps what its label shows for a typed decimal.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "qvcore/dlg/clefform.h"
#include "qvcore/dlg/layoutform.h"
#include "qvcore/dlg/multibarrestform.h"
#include "qvcore/dlg/tempoform.h"

namespace qv::dlg {
namespace {

ClefArgs clef;
TempoArgs tempo;
MultiBarRestArgs multiBarRest;

struct RefusalCase {
  const char* name;
  std::function<std::unique_ptr<Form>()> make;
  int field;
  const char* message;
};

TEST(NumberFieldRefusalTest, EachRefusalNamesItsFieldOnce) {
  const RefusalCase cases[] = {
      {"label ending in a colon", [] { return std::make_unique<ClefForm>(clef); }, 3000,
       "Display size: \"x\" is not a number"},
      {"label before the edit", [] { return std::make_unique<TempoForm>(tempo); }, 3066,
       "Tempo: \"x\" is not a number"},
      {"label above the edit", [] { return std::make_unique<MultiBarRestForm>(multiBarRest); },
       3000, "Number to show: \"x\" is not a number"},
  };
  for (const RefusalCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<Form> form = row.make();
    form->Open();
    form->State().SetText(row.field, "x");
    const std::optional<Refusal> refusal = form->Accept();
    ASSERT_TRUE(refusal);
    ASSERT_EQ(refusal->boxes.size(), 1u);
    EXPECT_EQ(refusal->boxes.front(), row.message);
    EXPECT_EQ(refusal->focus, row.field);
  }
}

class LayoutDecimalTest : public ::testing::Test {
 protected:
  LayoutDecimalTest() {
    args.divisionFactors = {"0.25", "0.5", "1", "2", "4"};
    args.divisionFactorIndex = 2;
    args.staveSizeStep = 2;
    args.ticksPerDivision = 120;
    args.unitsFactor = 50.0;
    args.unitName = "mm";
  }
  LayoutArgs args;
  LayoutForm form{args};
  FormState& state = form.State();
};

// The stave size is a whole step: "1.5" is step 1, which the label shows as 1.50mm when the
// edit is left, and OK stores it.
TEST_F(LayoutDecimalTest, ATypedDecimalIsTheStepTheLabelShows) {
  form.Open();
  state.SetText(LayoutForm::kStaveSize, "1.5");
  form.OnControl(LayoutForm::kStaveSize, ControlEvent::FocusLost);
  EXPECT_EQ(state.Text(LayoutForm::kStaveLabel), "1.50mm");
  EXPECT_EQ(state.Text(LayoutForm::kStaveSize), "1");
  EXPECT_EQ(form.Accept(), std::nullopt);
  EXPECT_EQ(args.staveSizeStep, 1);
}

TEST_F(LayoutDecimalTest, OkWithoutLeavingTheEditTakesTheWholeNumbersTyped) {
  form.Open();
  state.SetText(LayoutForm::kStaveSize, "3.75");
  state.SetText(LayoutForm::kWidth, "120.5");
  EXPECT_EQ(form.Accept(), std::nullopt);
  EXPECT_EQ(args.staveSizeStep, 3);
  EXPECT_EQ(args.widthFactor, 120);
}

}  // namespace
}  // namespace qv::dlg
