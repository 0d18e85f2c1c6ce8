/*
 * Checks the song dialogs' forms against their args records: auto layout, shift, replicate,
 * compress, insert, delete, quantise and transpose. Open fills the controls from the record;
 * Accept validates them and then copies them back, or returns a Refusal with the message and the
 * control to focus. Auto layout goes one step further, as its record is loaded from and saved to a
 * Config by separate calls around the form. The transpose tests also send events, because key,
 * semitones, accidental count and spelling update one another while the dialog is open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "qvcore/dlg/autolayoutform.h"
#include "qvcore/dlg/compressform.h"
#include "qvcore/dlg/quantiseform.h"
#include "qvcore/dlg/regionform.h"
#include "qvcore/dlg/replicateform.h"
#include "qvcore/dlg/shiftform.h"
#include "qvcore/dlg/transposeform.h"
#include "qvcore/foundation/config.h"

namespace qv::dlg {
namespace {

// ---- Auto layout: the stored options ----

bool SameOptions(const records::AutoLayoutArgs& a, const records::AutoLayoutArgs& b) {
  // Leaves out the resolutions list, which only feeds the combo box. An option added to the record
  // has to be added here too, or the round-trip tests will not notice its loss.
  return a.ConcatenateNotes == b.ConcatenateNotes && a.AudioQuantise == b.AudioQuantise &&
         a.VisualQuantise == b.VisualQuantise && a.AutoResolution == b.AutoResolution &&
         a.Resolution == b.Resolution && a.DotsOrTiesIndex == b.DotsOrTiesIndex &&
         a.StaccatoIndex == b.StaccatoIndex && a.AutoSplit == b.AutoSplit &&
         a.AutoRest == b.AutoRest && a.AutoOrient == b.AutoOrient && a.AutoFlip == b.AutoFlip &&
         a.AutoAccident == b.AutoAccident && a.AutoBeam == b.AutoBeam;
}

std::string Stored(const Config& config) {
  // Gives the saved form of the configuration, so that a test can see whether something was stored
  // at all.
  std::ostringstream out;
  config.Save(out);
  return out.str();
}

TEST(AutoLayoutOptionsTest, MissingKeysGiveTheDefaultsAndTheFormShowsThem) {
  Config config{nullptr};
  records::AutoLayoutArgs args;
  args.Load(config);
  // A configuration without the keys must leave the record equal to a freshly built one.
  EXPECT_TRUE(SameOptions(args, records::AutoLayoutArgs{}));
  args.resolutions.strings = {"Crotchet", "Quaver"};
  AutoLayoutForm form(args);
  form.Open();
  const FormState& state = form.State();
  // 3002 and 3009 are the first radios of their groups and stand for index 0 of DotsOrTiesIndex
  // and StaccatoIndex. The other radios of both groups are among the clear ones below.
  for (const int ticked : {3018, 3001, 3013, 3019, 3004, 3005, 3006, 3007, 3008, 3002, 3009}) {
    EXPECT_TRUE(state.IsChecked(ticked)) << ticked;
  }
  for (const int clear : {3000, 3003, 3010, 3011}) {
    EXPECT_FALSE(state.IsChecked(clear)) << clear;
  }
  // The default resolution matches neither name in the list, so nothing is selected.
  EXPECT_EQ(state.Selection(3012), -1);
}

TEST(AutoLayoutOptionsTest, OkStoresEveryKeyAndTheyReadBack) {
  Config config{nullptr};
  records::AutoLayoutArgs args;
  args.resolutions.strings = {"Crotchet", "Quaver"};
  args.resolutions.selectionText = "Quaver";
  AutoLayoutForm form(args);
  form.Open();
  // The combo opens on the entry equal to selectionText, here position 1.
  EXPECT_EQ(form.State().Selection(3012), 1);
  FormState& state = form.State();
  // Each change moves an option off its default. A key that was not saved would read back as the
  // default, and the comparison would fail.
  state.SetChecked(3018, false);
  state.SetChecked(3000, true);
  state.CheckRadio({3002, 3003}, 1);
  state.CheckRadio({3009, 3010, 3011}, 2);
  state.SetChecked(3008, false);
  ASSERT_EQ(form.Accept(), std::nullopt);
  EXPECT_EQ(args.Resolution, "Quaver");
  // Accept changes the record alone; storing it is the caller's step.
  args.Save(config);

  records::AutoLayoutArgs read;
  read.Load(config);
  EXPECT_TRUE(SameOptions(read, args));
  EXPECT_FALSE(read.ConcatenateNotes);
  EXPECT_TRUE(read.AudioQuantise);
  EXPECT_EQ(read.DotsOrTiesIndex, 1);
  EXPECT_EQ(read.StaccatoIndex, 2);
  EXPECT_FALSE(read.AutoBeam);
}

TEST(AutoLayoutOptionsTest, NothingChosenStoresAnEmptyResolutionAndCancelStoresNothing) {
  Config config{nullptr};
  records::AutoLayoutArgs args;
  args.resolutions.strings = {"Crotchet"};
  args.Resolution = args.resolutions.selectionText = "Minim";  // no longer a name
  AutoLayoutForm cancelled(args);
  cancelled.Open();
  EXPECT_EQ(cancelled.State().Selection(3012), -1);
  cancelled.State().SetChecked(3008, false);
  EXPECT_TRUE(args.AutoBeam);  // Cancel: no transfer, and the opener saves nothing
  EXPECT_EQ(Stored(config), "");

  // The same record can serve again because the first form never ran Accept and so left it
  // unchanged.
  AutoLayoutForm accepted(args);
  accepted.Open();
  ASSERT_EQ(accepted.Accept(), std::nullopt);
  args.Save(config);
  // The fallback "unset" would come back if the key were missing, so this tells a stored empty
  // resolution from one never written.
  EXPECT_EQ(config.GetString("Dialogs.AutoLayout.Resolution", "unset"), "");
  EXPECT_TRUE(config.GetBool("Dialogs.AutoLayout.AutoBeam", false));
}

TEST(AutoLayoutOptionsTest, AValueOfAnotherKindGivesTheDefault) {
  Config config{nullptr};
  // The keys exist but hold words where a bool and an int are wanted. Load falls back to true and
  // 0 instead of failing.
  config.SetString("Dialogs.AutoLayout.AutoBeam", "yes");
  config.SetString("Dialogs.AutoLayout.StaccatoIndex", "two");
  records::AutoLayoutArgs args;
  args.Load(config);
  EXPECT_TRUE(args.AutoBeam);
  EXPECT_EQ(args.StaccatoIndex, 0);
}

// ---- Number fields the command converts are checked before OK closes ----

struct NumberCase {
  const char* name;
  // A factory, so that each row works on a new form.
  std::function<std::unique_ptr<Form>()> make;
  int field;
  const char* text;
  bool accepted;
  const char* message;  // the first box of the refusal
};

// The records live at namespace scope so that the plain functions below can reach them and they
// outlast the forms. Accepted rows write to them and later rows open on those values, which is
// harmless only as long as each row sets the field it tests.
records::ShiftArgs shift;
records::ReplicateArgs replicate;
records::CompressArgs compress;
records::InsertArgs insert;
records::DeleteArgs remove;

std::unique_ptr<Form> Shift() { return std::make_unique<ShiftForm>(shift); }
std::unique_ptr<Form> Replicate() { return std::make_unique<ReplicateForm>(replicate); }
std::unique_ptr<Form> Compress() { return std::make_unique<CompressForm>(compress); }
// A check that refuses pitch percentages above 200 while pitches are adjusted.
std::unique_ptr<Form> CompressChecked() {
  return std::make_unique<CompressForm>(
      compress, [](const records::CompressArgs& args) -> std::optional<std::string> {
        // An empty result permits OK; a text refuses it and becomes the message. The 300 row is
        // refused only because adjustPitch is on in the record it uses.
        if (!args.adjustPitch || args.pitchPercent <= 200) return std::nullopt;
        return "Pitch % " + std::to_string(args.pitchPercent) + " is too far";
      });
}
std::unique_ptr<Form> Insert() {
  // Insert and delete share one form class and differ in the kind and the record passed.
  return std::make_unique<RegionForm>(insert, RegionForm::Kind::Insert);
}
std::unique_ptr<Form> Delete() {
  return std::make_unique<RegionForm>(remove, RegionForm::Kind::Delete);
}

TEST(NumberFieldsTest, OkRefusesWhatTheCommandCouldNotConvert) {
  // Shift takes -1000 to 1000 with both ends included, and replicate stops at the largest 32-bit
  // int. Insert fields hold positions, not plain numbers: they take bar:beat:tick, ticks ending in
  // T or nothing at all, while an empty shift or replicate field is refused. The row with "+" on
  // the checked form shows that the number test speaks before the extra check.
  const NumberCase cases[] = {
      {"shift 1001", Shift, 3350, "1001", false, "value must be in range -1000 to 1000"},
      {"shift beats -1001", Shift, 3351, "-1001", false, "value must be in range -1000 to 1000"},
      {"shift 1000", Shift, 3350, "1000", true, ""},
      {"shift -1000", Shift, 3351, "-1000", true, ""},
      {"shift empty", Shift, 3350, "", false, "Bars: \"\" is not a number"},
      {"replicate count", Replicate, 3342, "12", true, ""},
      {"replicate empty", Replicate, 3340, "", false, "Bars: \"\" is not a number"},
      {"replicate too large", Replicate, 3341, "99999999999", false,
       "value must be in range 0 to 2147483647"},
      {"compress sign only", Compress, 3380, "+", false, "Beat %: \"+\" is not a number"},
      {"compress 250", Compress, 3381, "250", true, ""},
      {"compress pitch its check refuses", CompressChecked, 3381, "300", false,
       "Pitch % 300 is too far"},
      {"compress pitch its check takes", CompressChecked, 3381, "150", true, ""},
      {"compress sign only before its check", CompressChecked, 3381, "+", false,
       "Pitch %: \"+\" is not a number"},
      {"insert empty", Insert, 3360, "", true, ""},
      {"insert bar:beat:tick", Insert, 3360, "2:1:120", true, ""},
      {"insert ticks", Insert, 3360, "480T", true, ""},
      {"insert letters", Insert, 3360, "two", false, "Bars: not a position: \"two\""},
      {"delete beyond 32 bits", Delete, 3370, "99999999999", false,
       "Bars: position out of range: \"99999999999\""},
  };
  for (const NumberCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<Form> form = row.make();
    form->Open();
    form->State().SetText(row.field, row.text);
    const std::optional<Refusal> refusal = form->Accept();
    EXPECT_EQ(!refusal, row.accepted);
    // The message and focus columns matter only for refused rows; accepted ones leave the message
    // empty.
    if (refusal) {
      ASSERT_FALSE(refusal->boxes.empty());
      EXPECT_EQ(refusal->boxes.front(), row.message);
      EXPECT_EQ(refusal->focus, row.field);
    }
  }
}

TEST(NumberFieldsTest, AcceptedValuesReachTheRecords) {
  records::ShiftArgs args;
  ShiftForm form(args);
  form.Open();
  EXPECT_EQ(form.State().Text(3350), "0");
  form.State().SetText(3350, "-4");
  // A leading plus sign is taken and does not change the value: the record gets 2.
  form.State().SetText(3351, "+2");
  ASSERT_EQ(form.Accept(), std::nullopt);
  EXPECT_EQ(args.bars, -4);
  EXPECT_EQ(args.beats, 2);

  records::RegionArgs region;
  RegionForm del(region, RegionForm::Kind::Delete);
  del.Open();
  EXPECT_TRUE(del.State().IsChecked(3372));
  del.State().SetText(3370, "1:0:0");
  del.State().CheckRadio({3372, 3373}, 1);
  ASSERT_EQ(del.Accept(), std::nullopt);
  // The position is kept as typed text, unlike the shift fields, which become ints. Radio position
  // 1 is what staves holds.
  EXPECT_EQ(region.bars, "1:0:0");
  EXPECT_EQ(region.staves, 1);
}

TEST(QuantiseFormTest, ChosenOrTypedGridAndNoteLengthsReachTheRecord) {
  records::QuantiseArgs args;
  args.quantiseValue.strings = {"Crotchet", "Quaver", "Semiquaver"};
  QuantiseForm form(args);
  form.Open();
  FormState& state = form.State();
  // With no grid in the record nothing is selected, and the first note-length radio is on by
  // default.
  EXPECT_EQ(state.Selection(3420), -1);
  EXPECT_TRUE(state.IsChecked(3425));
  state.Select(3420, 1);
  state.CheckRadio({3425, 3426, 3427}, 2);
  state.SetChecked(3421, true);
  ASSERT_EQ(form.Accept(), std::nullopt);
  EXPECT_EQ(args.quantiseValue.selectionText, "Quaver");
  EXPECT_EQ(args.noteLengthMode, 2);
  EXPECT_TRUE(args.adjustNotePosition);

  // A second form on the same record opens on the "Quaver" stored by the first.
  QuantiseForm typed(args);
  typed.Open();
  EXPECT_EQ(typed.State().Selection(3420), 1);
  // A typed grid has no place in the list, so the selection is cleared and the text alone carries
  // "Minim". Accept must take that text although it is not one of the strings.
  typed.State()[3420].selection = -1;
  typed.State().SetText(3420, "Minim");
  ASSERT_EQ(typed.Accept(), std::nullopt);
  EXPECT_EQ(args.quantiseValue.selectionText, "Minim");
}

// ---- Transpose ----

constexpr int kCMajor = 8;
// These texts must match the form's key list exactly, since Choose looks a key up by its name.
constexpr const char* kDMajor = "D Major/B Minor";
constexpr const char* kBFlatMajor = "B flat Major/G Minor";
constexpr const char* kUnknown = "[unknown]";

class TransposeFormTest : public ::testing::Test {
 protected:
  // Opens the form before each test body, so the tests start with the controls already filled.
  void SetUp() override { form.Open(); }

  void Choose(const std::string& key) {
    const auto& items = state.Get(TransposeForm::kKeys).items;
    const auto found = std::find(items.begin(), items.end(), key);
    // Leaves the helper when the key is missing; otherwise the position computed next would lie
    // one past the last item.
    ASSERT_NE(found, items.end()) << key;
    state.Select(TransposeForm::kKeys, static_cast<int>(found - items.begin()));
    form.OnControl(TransposeForm::kKeys, ControlEvent::SelectionChanged);
  }
  void Type(const std::string& semitones) {
    state.SetText(TransposeForm::kSemitones, semitones);
    // The form reacts to the number when the edit loses the focus, so setting the text alone would
    // leave the key as it was.
    form.OnControl(TransposeForm::kSemitones, ControlEvent::FocusLost);
  }
  void Click(int radio) {
    // Finds the group first and then the place in it. For kFlat both flags are true, giving
    // position 1 of the kSharp group; kChromatic makes both false, giving position 0 of its own
    // group.
    const bool spelling = radio == TransposeForm::kSharp || radio == TransposeForm::kFlat;
    const bool second = radio == TransposeForm::kFlat || radio == TransposeForm::kDiatonic;
    state.CheckRadio(
        form.Table().RadioGroup(spelling ? TransposeForm::kSharp : TransposeForm::kChromatic),
        second ? 1 : 0);
    form.OnControl(radio, ControlEvent::Clicked);
  }
  [[nodiscard]] std::string Key() const { return state.Text(TransposeForm::kKeys); }
  [[nodiscard]] std::string Count() const { return state.Text(TransposeForm::kAccidentalCount); }
  [[nodiscard]] std::string Semitones() const { return state.Text(TransposeForm::kSemitones); }

  // Declaration order is construction order: the form needs args, and state refers into the form.
  records::TransposeArgs args;
  TransposeForm form{args, kCMajor};
  FormState& state = form.State();
};

TEST_F(TransposeFormTest, OpensOnTheCurrentKeyWithTheFifteenKeysAndUnknown) {
  EXPECT_EQ(state.Text(TransposeForm::kCurrentKey), "C Major/A Minor");
  const auto& items = state.Get(TransposeForm::kKeys).items;
  // Fifteen keys plus the "[unknown]" entry, which must stay last because another test picks it by
  // the end of the list.
  ASSERT_EQ(items.size(), 16u);
  EXPECT_EQ(items.front(), "C Major/A Minor");
  EXPECT_EQ(items.back(), kUnknown);
  EXPECT_EQ(Key(), "C Major/A Minor");  // 0 semitones from C
  EXPECT_EQ(Count(), "0");
  EXPECT_FALSE(state.Get(9).shown);  // Help
}

TEST_F(TransposeFormTest, ChoosingAKeyFillsSemitonesCountAndSpelling) {
  Choose(kDMajor);
  EXPECT_EQ(Semitones(), "2");
  EXPECT_EQ(Count(), "2");
  EXPECT_TRUE(state.IsChecked(TransposeForm::kSharp));
  // B flat lies two semitones below C and has two flats. The count carries no sign, so only the
  // spelling radio tells it from the two sharps of D.
  Choose(kBFlatMajor);
  EXPECT_EQ(Semitones(), "-2");
  EXPECT_EQ(Count(), "2");
  EXPECT_TRUE(state.IsChecked(TransposeForm::kFlat));
  const auto& items = state.Get(TransposeForm::kKeys).items;
  state.Select(TransposeForm::kKeys, static_cast<int>(items.size()) - 1);
  // Copied after the selection is made, so the comparison covers the handler alone: choosing
  // "[unknown]" must leave the controls untouched, as it stands for no number of semitones.
  const FormState before = state;
  form.OnControl(TransposeForm::kKeys, ControlEvent::SelectionChanged);
  EXPECT_EQ(state.Controls(), before.Controls());
}

TEST_F(TransposeFormTest, TypedSemitonesShowTheKeyTheyLeadTo) {
  struct Case {
    const char* name;
    const char* text;
    const char* key;
    const char* count;
  };
  // The key is found by counting from C with sharp spelling: 9 up is A with three sharps, 5 down
  // is G with one. 3 up has no key spelled with sharps, so the key is unknown and the count empty.
  // "3a" is not read as 3; text that is not entirely a number also shows as unknown.
  const Case cases[] = {
      {"two", "2", kDMajor, "2"},
      {"plus sign", "+9", "A Major/F# Minor", "3"},
      {"negative", "-5", "G Major/E Minor", "1"},
      {"no sharp key", "3", kUnknown, ""},
      {"trailing letter", "3a", kUnknown, ""},
      {"lone sign", "+", kUnknown, ""},
      {"empty", "", kUnknown, ""},
      {"tonic past the table", "40", kUnknown, ""},
      {"too long for any number", "99999999999999999999999", kUnknown, ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // The form is shared by the rows, and a tonic past the table changes nothing. The row with 40
    // therefore expects what this reset leaves behind.
    Type("3");  // a known display to start from: "[unknown]" with Sharp
    Click(TransposeForm::kSharp);
    Type(row.text);
    EXPECT_EQ(Key(), row.key);
    EXPECT_EQ(Count(), row.count);
  }
}

TEST_F(TransposeFormTest, OutOfRangeTonicLeavesAKnownKeyAlone) {
  Type("2");
  // 30 semitones lead outside the table, and the display of D set by the line above stays.
  Type("30");
  EXPECT_EQ(Key(), kDMajor);
  EXPECT_EQ(Count(), "2");
}

TEST_F(TransposeFormTest, FlatSpellingOfDIsUnknown) {
  Type("2");
  EXPECT_EQ(Key(), kDMajor);
  // The spelling radio looks the key up again. Two semitones above C there is no listed key with
  // flats, so the choice becomes unknown and the count is emptied.
  Click(TransposeForm::kFlat);
  EXPECT_EQ(Key(), kUnknown);
  EXPECT_EQ(Count(), "");
}

TEST_F(TransposeFormTest, DiatonicCountsStepsAndDisablesTheKeysButKeepsTheChoice) {
  Choose(kDMajor);
  // In this mode the same edit counts scale steps, so its label changes and the key list is
  // disabled.
  Click(TransposeForm::kDiatonic);
  EXPECT_EQ(state.Text(TransposeForm::kSemitonesLabel), "Steps");
  EXPECT_FALSE(state.Get(TransposeForm::kKeys).enabled);
  Click(TransposeForm::kChromatic);
  EXPECT_EQ(state.Text(TransposeForm::kSemitonesLabel), "Semitones");
  EXPECT_TRUE(state.Get(TransposeForm::kKeys).enabled);
  Click(TransposeForm::kDiatonic);
  state.SetText(TransposeForm::kOctaves, "1");
  ASSERT_EQ(form.Accept(), std::nullopt);
  EXPECT_EQ(args.method, 1);
  EXPECT_EQ(args.octaves, 1);
  // The 2 filled in by the choice of D is kept across the mode changes, and the disabled key list
  // still hands its choice to the record.
  EXPECT_EQ(args.semitones, 2);
  EXPECT_EQ(args.accidentals, 0);
  EXPECT_EQ(args.keySignature.selectionText, kDMajor);
}

// The check sees what the dialog shows once the ranges hold; while it refuses, OK leaves the
// record as it was and the focus goes to the octaves.
TEST(TransposeFormCheckTest, OkIsRefusedWhileTheCheckSaysWhy) {
  records::TransposeArgs args;
  // Declared before the form, whose check holds a reference to it. Each record the check is shown
  // is copied here.
  std::vector<records::TransposeArgs> asked;
  TransposeForm form(args, kCMajor, [&asked](const records::TransposeArgs& wanted) {
    asked.push_back(wanted);
    // Refuses above 2 octaves only, a narrower limit than the form's own range.
    return wanted.octaves > 2 ? std::optional<std::string>("too far") : std::nullopt;
  });
  form.Open();
  FormState& state = form.State();
  state.SetText(TransposeForm::kOctaves, "10");
  state.SetText(TransposeForm::kSemitones, "-3");
  state.CheckRadio(form.Table().RadioGroup(TransposeForm::kChromatic), 1);
  state.CheckRadio(form.Table().RadioGroup(TransposeForm::kSharp), 1);
  state.SetChecked(TransposeForm::kKeySignatures, true);
  std::optional<Refusal> refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->boxes, std::vector<std::string>{"too far"});
  EXPECT_TRUE(refusal->productCaption);
  EXPECT_EQ(refusal->focus, TransposeForm::kOctaves);
  // The check was shown 10 octaves while the caller's record still holds 0, so it is asked about a
  // separate record and not about args.
  EXPECT_EQ(args.octaves, 0);
  ASSERT_EQ(asked.size(), 1u);
  // The record handed to the check carries the values of the dialog, among them position 1 of both
  // radio groups.
  EXPECT_EQ(asked[0].octaves, 10);
  EXPECT_EQ(asked[0].semitones, -3);
  EXPECT_EQ(asked[0].method, 1);
  EXPECT_EQ(asked[0].accidentals, 1);
  EXPECT_TRUE(asked[0].transposeKeySignatures);
  // 11 lies outside the form's range of -10 to 10, whereas 10 above was within it and reached the
  // check.
  state.SetText(TransposeForm::kOctaves, "11");
  EXPECT_TRUE(form.Accept());
  EXPECT_EQ(asked.size(), 1u) << "a number out of its range never reaches the check";
  state.SetText(TransposeForm::kOctaves, "2");
  EXPECT_EQ(form.Accept(), std::nullopt);
  EXPECT_EQ(args.octaves, 2);
}

TEST_F(TransposeFormTest, OkRefusesNumbersOutsideTheirRanges) {
  // One more than the range allows; a whole octave belongs in the octaves field.
  state.SetText(TransposeForm::kSemitones, "12");
  std::optional<Refusal> refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->boxes, std::vector<std::string>{"Semitones must be between -11 and 11."});
  // -11 is the lowest value allowed, so the next refusal can only come from the octaves.
  state.SetText(TransposeForm::kSemitones, "-11");
  state.SetText(TransposeForm::kOctaves, "11");
  refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->boxes, std::vector<std::string>{"m_octave must be between -10 and 10."});
  // The valid -11 was not stored either: the fields are checked before the first one is copied, so
  // a refused OK never leaves half of the input in the record.
  EXPECT_EQ(args.semitones, 0);
}

}  // namespace
}  // namespace qv::dlg
