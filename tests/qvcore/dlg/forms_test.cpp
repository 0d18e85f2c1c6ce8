/*
 * Tests the logic of the dialogs for notes, staves, tracks, lyrics and texts without a window. A
 * form is built over a record, Open fills the form's state from that record, and a test then
 * changes the state as a user would and reports the event with OnControl or React. Changing the
 * state alone tells the form nothing, so the event has to follow where other controls should
 * react. Accept checks the fields and either returns a refusal, with its message and the control
 * to focus, and leaves the record alone, or returns nothing and writes the values back.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "qvcore/dlg/accidentform.h"
#include "qvcore/dlg/addstaveform.h"
#include "qvcore/dlg/customspaceform.h"
#include "qvcore/dlg/editnoteform.h"
#include "qvcore/dlg/edittrackform.h"
#include "qvcore/dlg/lyricform.h"
#include "qvcore/dlg/stavetitleform.h"
#include "qvcore/dlg/textform.h"

namespace qv::dlg {
namespace {

constexpr int kCMajor = 8;

// A record for middle C whose parts agree: octave 4 and C are selected and the MIDI number is 60,
// which is (4 + 1) * 12.
records::EditNoteArgs NoteArgs() {
  records::EditNoteArgs args;
  args.position = "1:1:0";
  args.velocity = 64;
  args.midiPitch = 60;
  // The list starts at octave -1, so an octave's index is the octave plus one: "4" is at 5 and "5"
  // at 6.
  for (int octave = -1; octave <= 9; ++octave)
    args.octaves.Add(fmt::format("{}", octave), octave == 4);
  for (const char* letter : {"C", "D", "E", "F", "G", "A", "B"})
    args.notes.Add(letter, *letter == 'C');
  // One entry for each MIDI number in order, so a drum's index is its MIDI number. None is
  // selected here; the form picks the drum itself.
  for (int pitch = 0; pitch < 128; ++pitch) args.drums.Add(fmt::format("Drum {}", pitch));
  args.durations.Add("Crotchet", true);
  args.durations.Add("Quaver");
  return args;
}

// The order of the members matters: the form is built over `args`, and `state` refers into the
// form. The form reads the record at Open, so a test may still change `args` before that call, and
// after Accept it finds the results there.
class EditNoteFormTest : public ::testing::Test {
 protected:
  records::EditNoteArgs args = NoteArgs();
  EditNoteForm form{args, kCMajor, 240, false, false};
  FormState& state = form.State();
};

TEST_F(EditNoteFormTest, OpensInStepAndWithoutDetachBeamForAnUnbeamedNote) {
  form.Open();
  EXPECT_EQ(state.Text(EditNoteForm::kMidi), "60");
  EXPECT_EQ(state.Selection(EditNoteForm::kDrum), 60);
  EXPECT_FALSE(state.Get(EditNoteForm::kDetachBeam).enabled);
  EXPECT_TRUE(state.Get(EditNoteForm::kMidi).shown);
  // The drum list is hidden but already follows the MIDI number, so that it is right when it is
  // shown.
  EXPECT_FALSE(state.Get(EditNoteForm::kDrum).shown);
}

// D in octave 4 is MIDI 62, and the sharp raises it to 63. The hidden drum list moves along with
// the number.
TEST_F(EditNoteFormTest, NoteOctaveAndAccidentalSetTheMidiNumber) {
  form.Open();
  state.Select(EditNoteForm::kNote, 1);  // D
  form.OnControl(EditNoteForm::kNote, ControlEvent::SelectionChanged);
  state.CheckRadio(form.Table().RadioGroup(EditNoteForm::kFirstAccidental), 1);  // Sharp
  form.OnControl(EditNoteForm::kFirstAccidental + 1, ControlEvent::Clicked);
  EXPECT_EQ(state.Text(EditNoteForm::kMidi), "63");
  EXPECT_EQ(state.Selection(EditNoteForm::kDrum), 63);
}

TEST_F(EditNoteFormTest, TypedMidiNumberSetsOctaveNoteAndDrum) {
  // Opens the form on C5, 72, so that typing 60 has to move the octave. The index is 6 because the
  // list starts at -1.
  args.octaves.selection = 6;  // "5"
  args.midiPitch = 72;
  form.Open();
  state.SetText(EditNoteForm::kMidi, "60");
  form.OnControl(EditNoteForm::kMidi, ControlEvent::FocusLost);
  EXPECT_EQ(state.Text(EditNoteForm::kOctave), "4");
  EXPECT_EQ(state.Text(EditNoteForm::kNote), "C");
  EXPECT_EQ(state.Selection(EditNoteForm::kDrum), 60);
  // Taken as the number 3 this would move the octave to -1; the octave stays at 4, so such a text
  // leaves the other controls as they were.
  state.SetText(EditNoteForm::kMidi, "+3");
  form.OnControl(EditNoteForm::kMidi, ControlEvent::FocusLost);
  EXPECT_EQ(state.Text(EditNoteForm::kOctave), "4");
}

// The tick box only chooses which of the two pitch controls is shown. They stay in step: drum 38
// is 3 * 12 + 2, so the MIDI text becomes "38" and the note D.
TEST_F(EditNoteFormTest, DrumHeadSwapsTheMidiEditForTheDrumList) {
  form.Open();
  state.SetChecked(EditNoteForm::kDrumHead, true);
  form.OnControl(EditNoteForm::kDrumHead, ControlEvent::Clicked);
  EXPECT_TRUE(state.Get(EditNoteForm::kDrum).shown);
  EXPECT_FALSE(state.Get(EditNoteForm::kMidi).shown);
  state.Select(EditNoteForm::kDrum, 38);
  form.OnControl(EditNoteForm::kDrum, ControlEvent::SelectionChanged);
  EXPECT_EQ(state.Text(EditNoteForm::kMidi), "38");
  EXPECT_EQ(state.Text(EditNoteForm::kNote), "D");
}

// The MIDI field takes the MIDI numbers of the steps a score keeps, F0 (17) up to 127.
TEST_F(EditNoteFormTest, OkChecksEveryFieldAndTheMidiNumbersAScoreKeeps) {
  form.Open();
  // An empty number is refused. This control holds the velocity, as the 100 typed later ends up in
  // `args.velocity`.
  state.SetText(3281, "");
  std::optional<Refusal> refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->focus, 3281);
  EXPECT_EQ(args.velocity, 64);  // nothing written
  state.SetText(3281, "100");
  // The first number past each end of the range; 127 is then accepted as the upper limit itself.
  for (const char* outside : {"128", "16"}) {
    SCOPED_TRACE(outside);
    state.SetText(EditNoteForm::kMidi, outside);
    refusal = form.Accept();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->boxes, std::vector<std::string>{"value must be in range 17 to 127"});
    EXPECT_EQ(refusal->focus, EditNoteForm::kMidi);
  }
  state.SetText(EditNoteForm::kMidi, "127");
  // Accept returns a refusal or nothing, so false here means that the form was accepted.
  EXPECT_FALSE(form.Accept());
  EXPECT_EQ(args.midiPitch, 127);
  EXPECT_EQ(args.velocity, 100);
}

TEST_F(EditNoteFormTest, TheMidiRangeFollowsTheConfiguredLimits) {
  // The fixture's form already has the default limits, so this one gets its own record and its own
  // form.
  records::EditNoteArgs narrowed = NoteArgs();
  EditNoteForm limited{narrowed, kCMajor, 240, false, false, ScorePitchLimits{14, 70}};  // C1..C9
  limited.Open();
  // The limits are steps, seven to the octave, while the field counts semitones: 14 to 70 is eight
  // octaves, or 96 semitones, from 24 to 120. The number 23 is one below the lowest.
  limited.State().SetText(EditNoteForm::kMidi, "23");
  const std::optional<Refusal> refusal = limited.CheckField(EditNoteForm::kMidi);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->boxes, std::vector<std::string>{"value must be in range 24 to 120"});
}

// A value typed and confirmed with OK or Enter, the focus still in its field, is taken as if
// the field had been left: the octave and note follow the typed MIDI number.
TEST_F(EditNoteFormTest, AMidiNumberTypedAndConfirmedWithoutLeavingItsFieldIsTaken) {
  form.Open();
  state.SetText(EditNoteForm::kMidi, "76");
  // Only the change of text is reported and no loss of focus, so it falls to Accept to bring the
  // octave and note into line. MIDI 76 is 6 * 12 + 4, E in octave 5, with no accidental.
  form.React(EditNoteForm::kMidi, ControlEvent::TextChanged);
  ASSERT_EQ(form.Accept(), std::nullopt);
  EXPECT_EQ(args.octaves.selectionText, "5");
  EXPECT_EQ(args.notes.selectionText, "E");
  EXPECT_EQ(args.accidentalIndex, 0);
  EXPECT_EQ(args.midiPitch, 76);
}

// A pitch a score file does not keep is refused at OK, the dialog open and the record as it was;
// the focus goes to the pitch field in use. A MIDI number below the score's is refused by the
// field's range, a drum below it by the pitch check.
TEST_F(EditNoteFormTest, OkRefusesAPitchAScoreDoesNotKeep) {
  // This octave list runs from 1 to 10, so it has no entry for the low octaves that the pitches
  // below belong to. MIDI 5 would be in octave -1.
  args.octaves = {};
  for (int octave = 1; octave <= 10; ++octave)
    args.octaves.Add(fmt::format("{}", octave), octave == 4);
  form.Open();
  state.SetText(EditNoteForm::kMidi, "5");
  form.OnControl(EditNoteForm::kMidi, ControlEvent::FocusLost);
  std::optional<Refusal> refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->boxes, std::vector<std::string>{"value must be in range 17 to 127"});
  EXPECT_EQ(refusal->focus, EditNoteForm::kMidi);
  EXPECT_EQ(args.midiPitch, 60);
  // Puts a good number back first, so that the next refusal can come from the drum alone.
  state.SetText(EditNoteForm::kMidi, "60");
  form.OnControl(EditNoteForm::kMidi, ControlEvent::FocusLost);
  state.SetChecked(EditNoteForm::kDrumHead, true);
  form.OnControl(EditNoteForm::kDrumHead, ControlEvent::Clicked);
  state.Select(EditNoteForm::kDrum, 16);  // E0
  form.OnControl(EditNoteForm::kDrum, ControlEvent::SelectionChanged);
  refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->focus, EditNoteForm::kDrum);
  state.Select(EditNoteForm::kDrum, 17);  // F0, the lowest a score keeps
  form.OnControl(EditNoteForm::kDrum, ControlEvent::SelectionChanged);
  // Octave 0 is not in this list, yet drum 17 passes: with the drum head on, the pitch comes from
  // the drum list.
  EXPECT_EQ(form.Accept(), std::nullopt);
  EXPECT_EQ(args.midiPitch, 17);
}

// Sixteen crotchets of 240 ticks are 3840, the highest number taken. A name has to match an entry
// exactly, capitals included.
TEST_F(EditNoteFormTest, TypedDurationIsANameOrTicksWithinSixteenCrotchets) {
  form.Open();
  for (const auto& [text, valid] : std::initializer_list<std::pair<const char*, bool>>{
           {"Quaver", true}, {"3840", true}, {"3841", false}, {"quaver", false}}) {
    SCOPED_TRACE(text);
    state.SetText(1012, text);
    EXPECT_EQ(form.CheckField(1012).has_value(), !valid);
  }
}

TEST(AccidentFormTest, OffsetShowsSeventeenDigitsAndKeepsItsRange) {
  records::AccidentArgs args{0.1, true, "mm"};
  AccidentForm form(args);
  form.Open();
  EXPECT_EQ(form.State().Text(3140), "0.10000000000000001");
  EXPECT_EQ(form.State().Text(3141), "mm");
  form.State().SetText(3140, "100.5");
  EXPECT_TRUE(form.Accept());
  EXPECT_DOUBLE_EQ(args.offset, 0.1);
  form.State().SetText(3140, "100");
  EXPECT_FALSE(form.Accept());
  EXPECT_DOUBLE_EQ(args.offset, 100.0);
}

TEST(AddStaveFormTest, RefusesAnEmptyTitleAndAnotherStavesTitle) {
  records::AddStaveArgs args;
  args.staveTitle = "Violin";
  args.clefTypeIndex = 9;  // past the last clef: none checked
  // The first callback tells whether a title is taken, the second supplies the title that button
  // 3709 fills in, and 100 is the room for buffer space on the page.
  AddStaveForm form(
      args, [](const std::string& title) { return title == "Cello"; },
      [] { return std::string("Viola"); }, 100);
  form.Open();
  form.State().SetText(3697, "");
  std::optional<Refusal> refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(
      refusal->boxes,
      std::vector<std::string>{"You must enter a title for this stave. Staves cannot be unnamed."});
  EXPECT_TRUE(refusal->productCaption);
  form.State().SetText(3697, "Cello");
  refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->boxes, std::vector<std::string>{"stave Cello already exists"});
  EXPECT_EQ(refusal->focus, 3697);
  form.OnControl(3709, ControlEvent::Clicked);
  EXPECT_EQ(form.State().Text(3697), "Viola");
  EXPECT_FALSE(form.Accept());
  EXPECT_EQ(args.staveTitle, "Viola");
  // An index past the last clef leaves every clef button unchecked, and Accept writes that back as
  // -1 and not as the 9 it was given.
  EXPECT_EQ(args.clefTypeIndex, -1);
}

// Each value is checked alone before the two together, so -4 and 4 are refused although they add
// up to 0. With 60 and 41 each is fine but the sum is 101, and the focus goes to the lower field;
// 96 and 4 make exactly 100 and pass.
TEST(LayoutValueFormTest, EditStaveRefusesBufferSpaceThePageCannotHold) {
  const std::string message =
      "Buffer space must be between 0 and 100, above and below together, for the stave to fit "
      "on the page.";
  struct Row {
    const char* name;
    const char* above;
    const char* below;
    int focus;  // 0: accepted
  };
  const Row rows[] = {
      {"above alone too much", "150", "4", 3695}, {"below 0", "4", "-1", 3696},
      {"together too much", "60", "41", 3696},    {"above below 0", "-4", "4", 3695},
      {"all the page holds", "96", "4", 0},       {"none", "0", "0", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    records::AddStaveArgs args;
    // A title is set because an empty one would be refused too; the title callbacks are not needed
    // here and stay empty.
    args.staveTitle = "Violin";
    AddStaveForm form(args, {}, {}, 100);
    form.Open();
    form.State().SetText(3695, row.above);
    form.State().SetText(3696, row.below);
    const std::optional<Refusal> refusal = form.Accept();
    if (row.focus == 0) {
      EXPECT_FALSE(refusal);
      EXPECT_EQ(std::to_string(args.spaceAbove), row.above);
      continue;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->boxes, std::vector<std::string>{message});
    EXPECT_EQ(refusal->focus, row.focus);
    EXPECT_EQ(args.spaceAbove, 0);
  }
}

TEST(LayoutValueFormTest, CustomSpaceRefusesAFactorWiderThanAPageLaysOut) {
  // The last number is larger than a 32-bit integer can hold. It has to be refused with the same
  // message and must not wrap round into the range.
  const std::pair<const char*, bool> rows[] = {
      {"0", true}, {"1000", true}, {"1001", false}, {"99999999999", false}};
  for (const auto& [text, accepted] : rows) {
    SCOPED_TRACE(text);
    records::CustomSpaceArgs args;
    CustomSpaceForm form(args);
    form.Open();
    form.State().SetText(3056, text);
    const std::optional<Refusal> refusal = form.Accept();
    if (accepted) {
      EXPECT_FALSE(refusal);
      EXPECT_EQ(std::to_string(args.factor), text);
      continue;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->boxes, std::vector<std::string>{"Factor must be between 0 and 1000."});
    EXPECT_EQ(refusal->focus, 3056);
  }
}

// The range is 0 to 50 with both ends allowed. At 51 the record keeps its old length of 4.
TEST(StaveTitleFormTest, ShortTitleLengthKeepsItsRangeAtOk) {
  records::StaveTitleArgs args;
  args.title = "Piano";
  args.shortTitleLength = 4;
  StaveTitleForm form(args, {});
  form.Open();
  form.State().SetText(1024, "51");
  const std::optional<Refusal> refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->boxes, std::vector<std::string>{"value must be in range 0 to 50"});
  EXPECT_EQ(args.shortTitleLength, 4);
  form.State().SetText(1024, "50");
  EXPECT_FALSE(form.Accept());
  EXPECT_EQ(args.shortTitleLength, 50);
}

class EditTrackFormTest : public ::testing::Test {
 protected:
  // The form member is built before this body runs, so the record is still empty at that point.
  // That works because the form refers to `args` and reads it at Open.
  EditTrackFormTest() {
    for (int patch = 0; patch < 128; ++patch) args.instruments.Add(fmt::format("Patch {}", patch));
    args.title = "Melody";
    args.patch = 1;
  }
  records::EditTrackArgs args;
  EditTrackForm form{args, [](const std::string& title) { return title == "Bass"; }, true, true};
  FormState& state = form.State();
};

// The edit counts patches from 1 to 128 and the list counts from 0, so patch 1 is row 0 and row 4
// shows "5". Past the end, 129 asks for the focus back. A 0 means no instrument and clears the
// selection, while a text that is no number leaves the list alone.
TEST_F(EditTrackFormTest, PatchEditAndInstrumentListFollowEachOther) {
  form.Open();
  EXPECT_EQ(state.Selection(3531), 0);
  state.Select(3531, 4);
  form.OnControl(3531, ControlEvent::SelectionChanged);
  EXPECT_EQ(state.Text(3537), "5");
  state.SetText(3537, "129");
  form.OnControl(3537, ControlEvent::FocusLost);
  EXPECT_EQ(state.TakeFocusRequest(), 3537);
  state.SetText(3537, "0");
  form.OnControl(3537, ControlEvent::FocusLost);
  EXPECT_EQ(state.Selection(3531), -1);
  state.Select(3531, 2);
  state.SetText(3537, "piano");
  form.OnControl(3537, ControlEvent::FocusLost);
  EXPECT_EQ(state.Selection(3531), 2);
}

TEST_F(EditTrackFormTest, TitleAndNumbersAreCheckedBeforeAnythingIsWritten) {
  form.Open();
  state.SetText(3530, "");
  ASSERT_TRUE(form.Accept());
  state.SetText(3530, "Bass");
  std::optional<Refusal> refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->boxes, std::vector<std::string>{"track Bass already exists"});
  state.SetText(3530, "Lead");
  // The second character is the letter O and not a zero, so the channel is no number.
  state.SetText(3536, "1O");
  refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->focus, 3536);
  // The title "Lead" was good by itself, but it is not written while another field is refused: the
  // record changes as a whole or not at all.
  EXPECT_EQ(args.title, "Melody");
  state.SetText(3536, "10");
  EXPECT_FALSE(form.Accept());
  EXPECT_EQ(args.title, "Lead");
  EXPECT_EQ(args.channel, 10);
}

TEST(LyricFormTest, YPositionIsCheckedBeforeTheXOffset) {
  records::LyricArgs args;
  args.xOffset = "-500";
  args.yPosition = 100;
  LyricForm form(args, "mm");
  form.Open();
  EXPECT_EQ(form.State().Text(3155), "mm");
  // Both values sit exactly on a limit, -500 for the offset and 100 for the position, and are
  // accepted.
  EXPECT_FALSE(form.Accept());
  form.State().SetText(3152, "500.5");
  std::optional<Refusal> refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->boxes,
            std::vector<std::string>{"X Offset must be between values -500 and 500."});
  // The X offset of 500.5 is still in its field, so both are now wrong, and the message shows
  // which one is checked first.
  form.State().SetText(3151, "101");
  refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->boxes,
            std::vector<std::string>{"Y Position must be between values -100 and 100."});
}

// The page edit, 3179, is open from the start for placement 1. A click on 3174 leaves it enabled
// and a click on 3178 turns it off.
TEST(TextFormTest, OnlyPagePlacementEnablesThePageEdit) {
  records::TextArgs args;
  args.placement = 1;
  TextForm form(args, "mm");
  form.Open();
  EXPECT_TRUE(form.State().Get(3179).enabled);
  form.OnControl(3174, ControlEvent::Clicked);
  EXPECT_TRUE(form.State().Get(3179).enabled);
  form.OnControl(3178, ControlEvent::Clicked);
  EXPECT_FALSE(form.State().Get(3179).enabled);
}

TEST(ComboTransferTest, NoSelectionGivesMinusOneAndTheEditText) {
  records::EditNoteArgs args = NoteArgs();
  // A typed duration that is not in the list: -1 for the row and the text itself, 480 ticks or two
  // crotchets. Both have to come back unchanged.
  args.durations.selection = -1;
  args.durations.selectionText = "480";
  // The last argument is true here and false in the fixture, and it is what enables the detach
  // beam box.
  EditNoteForm form(args, kCMajor, 240, false, true);
  form.Open();
  EXPECT_EQ(form.State().Text(1012), "480");
  EXPECT_TRUE(form.State().Get(EditNoteForm::kDetachBeam).enabled);
  // The list has an entry but no selection, which has to come back as -1 and an empty text and not
  // as the first row.
  args.staves.Add("Top");
  EXPECT_FALSE(form.Accept());
  EXPECT_EQ(args.durations.selection, -1);
  EXPECT_EQ(args.durations.selectionText, "480");
  EXPECT_EQ(args.staves.selection, -1);
  EXPECT_EQ(args.staves.selectionText, "");
}

}  // namespace
}  // namespace qv::dlg
