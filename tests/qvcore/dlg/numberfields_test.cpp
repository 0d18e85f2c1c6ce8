// Number fields as the user meets them: a refusal names its field once, whatever its label
// looks like, and the Layout dialog keeps what its label shows for a typed decimal.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "qvcore/dlg/aboutform.h"
#include "qvcore/dlg/accidentform.h"
#include "qvcore/dlg/addstaveform.h"
#include "qvcore/dlg/autolayoutform.h"
#include "qvcore/dlg/channelpressureform.h"
#include "qvcore/dlg/choosetrackform.h"
#include "qvcore/dlg/clefform.h"
#include "qvcore/dlg/compressform.h"
#include "qvcore/dlg/customspaceform.h"
#include "qvcore/dlg/displaypreferencesform.h"
#include "qvcore/dlg/editnoteform.h"
#include "qvcore/dlg/editselectedform.h"
#include "qvcore/dlg/edittrackform.h"
#include "qvcore/dlg/endofsongform.h"
#include "qvcore/dlg/gotoform.h"
#include "qvcore/dlg/informationform.h"
#include "qvcore/dlg/keysigform.h"
#include "qvcore/dlg/layoutform.h"
#include "qvcore/dlg/lyricform.h"
#include "qvcore/dlg/markerform.h"
#include "qvcore/dlg/metronomeform.h"
#include "qvcore/dlg/mididevicesform.h"
#include "qvcore/dlg/midieventform.h"
#include "qvcore/dlg/midifilepreferencesform.h"
#include "qvcore/dlg/multibarrestform.h"
#include "qvcore/dlg/ornamentform.h"
#include "qvcore/dlg/pastefiltersform.h"
#include "qvcore/dlg/pitchwheelform.h"
#include "qvcore/dlg/preferencesform.h"
#include "qvcore/dlg/quantiseform.h"
#include "qvcore/dlg/repeatregionform.h"
#include "qvcore/dlg/replicateform.h"
#include "qvcore/dlg/selectedlyricsform.h"
#include "qvcore/dlg/selectform.h"
#include "qvcore/dlg/shiftform.h"
#include "qvcore/dlg/stavetitleform.h"
#include "qvcore/dlg/sysexform.h"
#include "qvcore/dlg/tabform.h"
#include "qvcore/dlg/tempoform.h"
#include "qvcore/dlg/textform.h"
#include "qvcore/dlg/timesigform.h"
#include "qvcore/dlg/transposeform.h"
#include "qvcore/dlg/tupletform.h"
#include "qvcore/dlg/warningform.h"

namespace qv::dlg {
namespace {

// These records stand at namespace scope so that the captureless lambdas in the table below can
// name them, and so that they outlive the forms built from them.
records::ClefArgs clef;
records::CustomSpaceArgs customSpace;
records::MultiBarRestArgs multiBarRest;

// One row of the refusal table. The form is made by a function, so a row holds no dialog until the
// loop asks for one, and field is both the control that gets the bad text and the one that must
// receive the focus.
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
      {"label before the edit", [] { return std::make_unique<CustomSpaceForm>(customSpace); }, 3056,
       "Factor: \"x\" is not a number"},
      {"label above the edit", [] { return std::make_unique<MultiBarRestForm>(multiBarRest); },
       3000, "Number to show: \"x\" is not a number"},
  };
  // A new form per row keeps the text and the refusal of one dialog out of the next.
  for (const RefusalCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<Form> form = row.make();
    form->Open();
    // The text goes straight into the state and no control event follows, so Accept has to find
    // the bad number by itself.
    form->State().SetText(row.field, "x");
    const std::optional<Refusal> refusal = form->Accept();
    // The two ASSERTs guard what follows: an empty optional must not be dereferenced, and front()
    // on an empty vector is undefined. Exactly one box also shows that the field is reported once.
    ASSERT_TRUE(refusal);
    ASSERT_EQ(refusal->boxes.size(), 1u);
    EXPECT_EQ(refusal->boxes.front(), row.message);
    EXPECT_EQ(refusal->focus, row.field);
  }
}

// Every edit of every dialog has a name for its messages: no empty one, none ending in a colon.
TEST(NumberFieldRefusalTest, EveryEditOfEveryDialogHasAName) {
  using Table = const DialogTable& (*)();
  // Controls is a static function, so a table can be read without building its dialog or filling a
  // record. The list is kept by hand: a new dialog is covered once its table is added here.
  const Table tables[] = {
      &AboutForm::Controls,
      &AccidentForm::Controls,
      &AddStaveForm::Controls,
      &AutoLayoutForm::Controls,
      &ChannelPressureForm::Controls,
      &ChooseTrackForm::Controls,
      &ClefForm::Controls,
      &CompressForm::Controls,
      &CustomSpaceForm::Controls,
      &DisplayPreferencesForm::Controls,
      &EditNoteForm::Controls,
      &EditSelectedForm::Controls,
      &EditTrackForm::Controls,
      &EndOfSongForm::Controls,
      &GotoForm::Controls,
      &InformationForm::Controls,
      &KeySigForm::Controls,
      &LayoutForm::Controls,
      &LyricForm::Controls,
      &MarkerForm::Controls,
      &MetronomeForm::Controls,
      &MidiDevicesForm::Controls,
      &MidiEventForm::Controls,
      &MidiFilePreferencesForm::Controls,
      &MultiBarRestForm::Controls,
      &OrnamentForm::Controls,
      &PasteSpecialForm::Controls,
      &PitchWheelForm::Controls,
      &PreferencesForm::Controls,
      &QuantiseForm::Controls,
      &RepeatRegionForm::Controls,
      &ReplicateForm::Controls,
      &SelectedLyricsForm::Controls,
      &SelectForm::Controls,
      &ShiftForm::Controls,
      &StaveTitleForm::Controls,
      &SysExForm::Controls,
      &TabForm::Controls,
      &TempoForm::Controls,
      &TextForm::Controls,
      &TimeSigForm::Controls,
      &TransposeForm::Controls,
      &TupletForm::Controls,
      &WarningForm::Controls,
  };
  for (const Table table : tables) {
    SCOPED_TRACE(table().caption);
    for (const ControlRow& row : table().rows) {
      if (row.kind != ControlKind::Edit) continue;
      // The name is worked out from the table and the control id, so moving or rewording a label
      // in a table can change what this returns.
      const std::string name = FieldName(table(), row.id);
      EXPECT_FALSE(name.empty()) << row.id;
      EXPECT_FALSE(name.ends_with(':')) << row.id << " " << name;
      // In a dialog label '&' marks the access key; in a message it would show up as a plain
      // character, so the name must come without it.
      EXPECT_EQ(name.find('&'), std::string::npos) << row.id << " " << name;
    }
  }
}

// Holds a Layout record and a form bound to it. Members are built in the order declared, so args
// comes before form and form before state. The constructor body fills args after the form has been
// built, which is why each test calls Open only once the values are in place.
class LayoutDecimalTest : public ::testing::Test {
 protected:
  LayoutDecimalTest() {
    args.divisionFactors = {"0.25", "0.5", "1", "2", "4"};
    // Counted from 0, index 2 is the factor "1".
    args.divisionFactorIndex = 2;
    args.staveSizeStep = 2;
    args.ticksPerDivision = 120;
    args.unitsFactor = 50.0;
    args.unitName = "mm";
  }
  records::LayoutArgs args;
  LayoutForm form{args};
  // A reference to the form's own state, not a copy, so texts set through it are the ones the form
  // reads.
  FormState& state = form.State();
};

// The stave size is a whole step: "1.5" is step 1, which the label shows as 1.50mm when the
// edit is left, and OK stores it.
TEST_F(LayoutDecimalTest, ATypedDecimalIsTheStepTheLabelShows) {
  form.Open();
  state.SetText(LayoutForm::kStaveSize, "1.5");
  // Setting the text does not stand for leaving the edit; this event does, and it is what brings
  // the label and the edit up to date.
  form.OnControl(LayoutForm::kStaveSize, ControlEvent::FocusLost);
  EXPECT_EQ(state.Text(LayoutForm::kStaveLabel), "1.50mm");
  // The edit is rewritten to the step in use, so the edit, the label and the stored value agree.
  EXPECT_EQ(state.Text(LayoutForm::kStaveSize), "1");
  EXPECT_EQ(form.Accept(), std::nullopt);
  // The fixture starts with step 2, so a 1 here can only have come from Accept.
  EXPECT_EQ(args.staveSizeStep, 1);
}

// No FocusLost is sent, so Accept has to cut the decimals itself. The fraction is dropped, not
// rounded: "3.75" gives 3 where rounding would give 4, and "120.5" gives 120.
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
