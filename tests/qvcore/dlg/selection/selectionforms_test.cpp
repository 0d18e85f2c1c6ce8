// The Select, Edit Selected Notes and Edit Selected Lyrics forms without a window: their
// pitch controls kept in step, their enabling and their checks.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvcore/dlg/editselectedform.h"
#include "qvcore/dlg/makeeditselectedargs.h"
#include "qvcore/dlg/selectedlyricsform.h"
#include "qvcore/dlg/selectform.h"
#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/model/selectionreadout.h"

namespace qv::dlg {
namespace {

using Box = records::EditSelectedDlgArgs::Box;

// Takes the list by value and puts "[all]" after the real entries, so the places of those entries
// do not shift.
std::vector<std::string> WithAll(std::vector<std::string> items) {
  items.emplace_back("[all]");
  return items;
}

// A fresh record as the Select command fills it.
records::SelectArgs FreshSelectArgs() {
  records::SelectArgs args;
  const auto octaves = WithAll({"2", "3", "4", "5", "6", "7", "8", "9", "10", "11"});
  const auto letters = WithAll({"C", "D", "E", "F", "G", "A", "B"});
  args.lowOctave = args.highOctave = records::ComboData::WithText(octaves, "[all]");
  args.lowPitch = args.highPitch = records::ComboData::WithText(letters, "[all]");
  // The MIDI list offers nothing but "[all]", so a number in that box is typed or worked out by
  // the form, not picked.
  args.lowMidi = args.highMidi = records::ComboData::WithText({"[all]"}, "[all]");
  args.duration = records::ComboData::WithText(WithAll({"Crotchet"}), "[all]");
  args.patch = records::ComboData::WithText(WithAll({"Piano", "[Use Patch from Layer]"}), "[all]");
  args.tracks = records::ComboData::WithText(WithAll({"Piano"}), "[all]");
  args.staves = records::ComboData::WithText(WithAll({"Upper"}), "[all]");
  args.settings.lowAccidental = args.settings.highAccidental = 2;
  return args;
}

// Drives a Select form as a user would, through its state and its control events. The record is
// declared before the form because the form is bound to it and writes to it on OK.
class SelectFormTest : public ::testing::Test {
 protected:
  // Picks a list entry by its text. Select changes just the state, so the event has to follow for
  // the form to react. The ASSERT leaves this helper alone, not the calling test, but it does so
  // before a place past the end could be selected.
  void Choose(int id, const std::string& text) {
    const auto& items = form.State().Get(id).items;
    const auto found = std::find(items.begin(), items.end(), text);
    ASSERT_NE(found, items.end()) << text;
    form.State().Select(id, static_cast<int>(found - items.begin()));
    form.OnControl(id, ControlEvent::SelectionChanged);
  }
  // Serves the accidentals of the low side: the group is looked up from kLowFlat and the place in
  // it is the distance from that id, which needs the ids to be consecutive.
  void Click(int id) {
    form.State().CheckRadio(form.Table().RadioGroup(SelectForm::kLowFlat),
                            id - SelectForm::kLowFlat);
    form.OnControl(id, ControlEvent::Clicked);
  }
  const std::string& Text(int id) { return form.State().Text(id); }

  records::SelectArgs args = FreshSelectArgs();
  SelectForm form{args};
};

TEST_F(SelectFormTest, AllOctavesDisableTheNoteAndAccidentalsAndShowAllAsMidi) {
  form.Open();
  EXPECT_EQ(Text(SelectForm::kLowMidi), "[all]");
  EXPECT_EQ(Text(SelectForm::kLowOctave), "[all]");
  // The note list and the low accidentals have no meaning while the octave is "[all]", so they
  // stay disabled until a real octave is chosen.
  for (const int id : {SelectForm::kLowPitch, 3443, 3436, 3437, 3438, 3439, 3440}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(form.State().Get(id).enabled);
  }
  Choose(SelectForm::kLowOctave, "4");
  EXPECT_TRUE(form.State().Get(SelectForm::kLowPitch).enabled);
  EXPECT_TRUE(form.State().Get(3438).enabled);
  // The two sides are independent: the high octave is still "[all]", so its note stays disabled.
  EXPECT_FALSE(form.State().Get(SelectForm::kHighPitch).enabled);
}

TEST_F(SelectFormTest, OctaveNoteAndAccidentalGiveTheMidiValue) {
  form.Open();
  Choose(SelectForm::kLowOctave, "4");
  Choose(SelectForm::kLowPitch, "C");
  EXPECT_EQ(Text(SelectForm::kLowMidi), "60");
  const struct {
    int radio;
    const char* midi;
  } cases[] = {{3437, "61"}, {3439, "58"}, {3440, "62"}, {3436, "59"}, {3438, "60"}};
  // Each click is worked out anew from the letter C at 60, not from the value before it: after 61
  // the second row gives 58, two below 60, and the last row comes back to 60.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.radio);
    Click(row.radio);
    EXPECT_EQ(Text(SelectForm::kLowMidi), row.midi);
  }
}

TEST_F(SelectFormTest, ATypedMidiValueSetsTheSideOnlyWhenItIsAccepted) {
  form.Open();
  form.State().SetText(SelectForm::kLowMidi, "62");
  // The check comes before the event, as when a field is left: the octave and note follow once the
  // text has passed. 62 is 60 + 2, so octave 4 and D.
  ASSERT_FALSE(form.CheckField(SelectForm::kLowMidi));
  form.OnControl(SelectForm::kLowMidi, ControlEvent::FocusLost);
  EXPECT_EQ(Text(SelectForm::kLowOctave), "4");
  EXPECT_EQ(Text(SelectForm::kLowPitch), "D");

  form.State().SetText(SelectForm::kLowMidi, "200");
  const auto refusal = form.CheckField(SelectForm::kLowMidi);
  ASSERT_TRUE(refusal);
  ASSERT_EQ(refusal->boxes.size(), 1U);
  // The message goes on after the range with " or" and a new line, since the box takes a text as
  // well as numbers.
  EXPECT_NE(refusal->boxes[0].find(" or\n"), std::string::npos);
  // The event is sent although 200 was refused. The side must keep octave 4 and D from the last
  // accepted value instead of following a number beyond the MIDI range.
  form.OnControl(SelectForm::kLowMidi, ControlEvent::SelectionChanged);
  EXPECT_EQ(Text(SelectForm::kLowOctave), "4");
  EXPECT_EQ(Text(SelectForm::kLowPitch), "D");
}

TEST_F(SelectFormTest, BeatTextsAreCheckedWhileTypingAndOnOk) {
  form.Open();
  // typed is the answer while the user is still typing, accepted the answer on OK. They differ for
  // "3:", a beat on its way to "3:2", which must be let through at first but cannot be stored.
  // Four parts or a letter can lead to no valid beat and fail both.
  const struct {
    const char* text;
    bool typed;
    bool accepted;
  } cases[] = {{"", true, true},        {"3", true, true},   {"3:2", true, true},
               {"3:2:120", true, true}, {"3:", true, false}, {"3:2:1:0", false, false},
               {"x", false, false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(form.AcceptsInput(SelectForm::kLowBeat, row.text), row.typed);
    // SetText bypasses the typing filter, so Accept also meets the texts that could not have been
    // typed.
    form.State().SetText(SelectForm::kLowBeat, row.text);
    const auto refusal = form.Accept();
    EXPECT_EQ(!refusal, row.accepted);
    if (refusal) {
      EXPECT_EQ(refusal->boxes, std::vector<std::string>{"Invalid low beat value"});
    }
  }
}

TEST_F(SelectFormTest, OkWritesTheChoicesIntoTheRecord) {
  form.Open();
  Choose(SelectForm::kHighOctave, "5");
  Choose(SelectForm::kHighPitch, "E");
  Choose(SelectForm::kTracks, "Piano");
  form.State().SetText(SelectForm::kHighBeat, "4");
  form.State().SetChecked(SelectForm::kAddToSelection, true);
  ASSERT_FALSE(form.Accept());
  EXPECT_EQ(args.highOctave.selectionText, "5");
  EXPECT_EQ(args.highPitch.selectionText, "E");
  // The MIDI box was not touched by the test; its value follows from the other two: 12 * (5 + 1) +
  // 4 for E is 76.
  EXPECT_EQ(args.highMidi.selectionText, "76");
  EXPECT_EQ(args.tracks.selectionText, "Piano");
  EXPECT_EQ(args.lowOctave.selectionText, "[all]");
  EXPECT_EQ(args.settings.highBeat, "4");
  EXPECT_EQ(args.settings.highAccidental, 2);
  EXPECT_TRUE(args.settings.addToExistingSelection);
}

// Two notes at middle C (MIDI 60) in C major, velocity 64 and 80.
SelectionReadout MiddleCs() {
  SelectionReadout readout;
  // The lists hold the distinct values found among the notes. One entry means that the notes
  // agree, as with the duration; two, as with the positions, velocities, staves and triplet flags,
  // mean that they differ.
  readout.positions = {"1:1:0", "1:2:0"};
  readout.velocities = {64, 80};
  readout.durations = {240};
  readout.patchNames = {"Piano"};
  readout.trackNames = {"Melody"};
  readout.staveNames = {"Upper", "Lower"};
  readout.channels = {"1"};
  readout.midiPitches = {60};
  readout.spelledPitches = {{28, 1}};
  readout.headFlipped = {false};
  readout.headTypes = {1};
  readout.tripletFlags = {0, 1};
  readout.graceTypes = {0};
  readout.orientations = {0};
  readout.accents = {1};
  readout.xOffsets = {"0.00"};
  readout.playStartOffsets = {0};
  readout.playDurationOffsets = {0};
  return readout;
}

std::vector<std::string> Drums() {
  // One place per MIDI pitch, 0 to 127. Just 62 has a name, so 60 can show what the drum box does
  // with an unnamed pitch.
  std::vector<std::string> drums(128);
  drums[62] = "Mute Hi Conga";
  return drums;
}

// Builds the record from the readout of two notes and opens a form on it. Leave stands for typing
// into a field and moving on.
class EditSelectedFormTest : public ::testing::Test {
 protected:
  records::EditSelectedDlgArgs MakeArgs() {
    return MakeEditSelectedArgs(MiddleCs(), &durations, Drums(), {"Piano", "Strings"},
                                {"Melody", "Bass"}, {"Upper", "Lower"});
  }
  // Puts in a text, checks it and then reports the loss of focus, in that order, so that the form
  // works on a text that has passed. A refused text ends the helper before the event.
  void Leave(int id, const std::string& text) {
    form.State().SetText(id, text);
    // -1 means that no list entry is chosen, which makes the text count as typed even where the
    // box had a selection before.
    form.State()[id].selection = -1;
    ASSERT_FALSE(form.CheckField(id)) << text;
    form.OnControl(id, ControlEvent::FocusLost);
  }
  const std::string& Text(int id) { return form.State().Text(id); }
  bool Enabled(int id) { return form.State().Get(id).enabled; }

  // MakeArgs hands out the address of durations and the form is bound to args, so the three
  // members must stay in this order.
  NoteDurationNames durations{240, {{"Minim", 480}, {"Crotchet", 240}}};
  records::EditSelectedDlgArgs args = MakeArgs();
  EditSelectedForm form{args, 8, 240};
};

TEST_F(EditSelectedFormTest, TheRecordShowsWhatTheNotesShare) {
  const struct {
    Box box;
    const char* shown;
  } cases[] = {{Box::Beat, "[multiple]"},
               {Box::Velocity, "[multiple]"},
               {Box::Duration, "Crotchet"},
               {Box::Patch, "Piano"},
               {Box::Track, "Melody"},
               {Box::Stave, "[multiple]"},
               {Box::Channel, "1"},
               {Box::Octave, "4"},
               {Box::Note, "C"},
               {Box::Midi, "60"},
               {Box::Drum, "60"},
               {Box::Accent, "None"},
               {Box::Horizontal, "0.00"},
               {Box::PlayStart, "0"}};
  // A value shared by both notes is shown as it is, and differing ones as "[multiple]". The drum
  // box falls back to the number 60 because that pitch has no name in Drums.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.shown);
    EXPECT_EQ(args.boxes[row.box].selectionText, row.shown);
  }
  // "[multiple]" is added at the end of the stave list, because it is what that box has to show
  // here.
  EXPECT_EQ(args.boxes[Box::Stave].strings.back(), "[multiple]");
  EXPECT_EQ(args.boxes[Box::Channel].strings.back(), "[Use Channel from Layer]");
  EXPECT_EQ(args.settings.track, "Melody");
  EXPECT_EQ(args.settings.stave, "[multiple]");
  EXPECT_EQ(args.settings.isStemDown, true);
  EXPECT_EQ(args.settings.isHeadFlipped, false);
  EXPECT_EQ(args.settings.isDrumNote, false);
  // A flag on which the notes disagree, here {0, 1}, has no value; true and false are kept for
  // notes that agree.
  EXPECT_EQ(args.settings.isTriplet, std::nullopt);
  EXPECT_EQ(args.settings.accidentIndex, 0);
}

TEST_F(EditSelectedFormTest, OkWithNothingChangedGivesBackWhatWasShown) {
  form.Open();
  EXPECT_EQ(Text(EditSelectedForm::kOctave), "4");
  EXPECT_EQ(Text(EditSelectedForm::kMidi), "60");
  EXPECT_EQ(Text(EditSelectedForm::kVelocity), "[multiple]");
  EXPECT_TRUE(form.State().IsChecked(EditSelectedForm::kFirstAccidental));
  // "[multiple]" is no number, yet it has to pass, or a user who changed nothing could not press
  // OK.
  ASSERT_FALSE(form.CheckField(EditSelectedForm::kVelocity));
  // A copy is needed, since Accept writes into args itself.
  const records::EditSelectedDlgArgs before = args;
  ASSERT_FALSE(form.Accept());
  for (std::size_t box = 0; box < Box::kBoxCount; ++box) {
    SCOPED_TRACE(box);
    EXPECT_EQ(args.boxes[box].selectionText, before.boxes[box].selectionText);
  }
  EXPECT_EQ(args.settings, before.settings);
}

TEST_F(EditSelectedFormTest, ARelativeOctaveGivesARelativeMidiValueAndDisablesTheAccidentals) {
  form.Open();
  Leave(EditSelectedForm::kOctave, "+2");
  // Two octaves up are 2 * 12 = 24, and the plus sign keeps the value relative.
  EXPECT_EQ(Text(EditSelectedForm::kMidi), "+24");
  // An accidental has no meaning for an offset, so all six radios are disabled.
  for (int id = EditSelectedForm::kFirstAccidental; id < EditSelectedForm::kFirstAccidental + 6;
       ++id) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Enabled(id));
  }
  // An offset names no single drum, so the box cannot show one.
  EXPECT_EQ(Text(EditSelectedForm::kDrum), "[multiple]");
  // OK keeps the typed octave as the list's choice.
  ASSERT_FALSE(form.Accept());
  EXPECT_EQ(args.boxes[Box::Octave].selectionText, "+2");
  EXPECT_EQ(args.boxes[Box::Octave].strings.back(), "+2");
}

// OK with a text its field refuses keeps the dialog open with everything typed, the focus on
// that field, and the record as it was.
TEST_F(EditSelectedFormTest, OkRefusesATextItsFieldRefusesAndKeepsWhatWasTyped) {
  const struct {
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {EditSelectedForm::kVelocity, "200", "value must be in range -127 to 127 or\n"},
      {EditSelectedForm::kOctave, "12", "value must be in range -10 to 10 or\n"},
      {EditSelectedForm::kBeat, "2:", "Invalid beat value"},
      {EditSelectedForm::kDuration, "4000", "value must be in range -3840 to 3840 or\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    // A record and a dialog of its own for each row, so that the comparison with before starts
    // from unchanged values.
    records::EditSelectedDlgArgs fresh = MakeArgs();
    EditSelectedForm dialog{fresh, 8, 240};
    dialog.Open();
    const records::EditSelectedDlgArgs before = fresh;
    // The channel and the check box get valid changes before the bad text goes in. After the
    // refusal they must still be in the dialog but not in the record, which holds only if Accept
    // checks the fields before it writes any of them.
    dialog.State().SetText(EditSelectedForm::kChannel, "3");
    dialog.State()[3373].check = kChecked;
    dialog.State().SetText(row.id, row.text);
    dialog.State()[row.id].selection = -1;
    const auto refusal = dialog.Accept();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->focus, row.id);
    ASSERT_EQ(refusal->boxes.size(), 1u);
    // For the ranges just the start is compared, as the message goes on with the texts that are
    // also allowed.
    EXPECT_TRUE(refusal->boxes.front().starts_with(row.message)) << refusal->boxes.front();
    EXPECT_EQ(fresh.settings, before.settings);
    EXPECT_EQ(fresh.boxes[Box::Channel].selectionText, "1");
    EXPECT_EQ(dialog.State().Text(EditSelectedForm::kChannel), "3");
    EXPECT_EQ(dialog.State().Get(3373).check, kChecked);
  }
}

TEST_F(EditSelectedFormTest, MultipleBesideARelativePartnerBecomesPlusZero) {
  // The record is changed before Open, which is what loads it into the controls.
  args.boxes[Box::Note] = records::ComboData::WithText({"C", "[multiple]"}, "[multiple]");
  form.Open();
  Leave(EditSelectedForm::kOctave, "-1");
  // The note still reads "[multiple]" at this point and adds nothing: one octave down is -12.
  EXPECT_EQ(Text(EditSelectedForm::kMidi), "-12");
  // The note is left without typing. Beside a relative octave "[multiple]" can only mean no
  // change, so it is written out as "+0".
  form.OnControl(EditSelectedForm::kNote, ControlEvent::FocusLost);
  EXPECT_EQ(Text(EditSelectedForm::kNote), "+0");
}

TEST_F(EditSelectedFormTest, AMidiValueOrADrumSpellsThePitchInTheKey) {
  form.Open();
  // 63 is 60 + 3, which this key spells as D with a sharp and not as E with a flat.
  Leave(EditSelectedForm::kMidi, "63");
  EXPECT_EQ(Text(EditSelectedForm::kOctave), "4");
  EXPECT_EQ(Text(EditSelectedForm::kNote), "D");
  EXPECT_TRUE(form.State().IsChecked(3354));  // Sharp
  // The drum list has one entry per MIDI pitch, so the place in the list is the pitch.
  EXPECT_EQ(form.State().Selection(EditSelectedForm::kDrum), 63);

  // The same link backwards: place 62 sets the MIDI box and the spelling, and the sharp left from
  // 63 must give way to no accidental.
  form.State().Select(EditSelectedForm::kDrum, 62);
  form.OnControl(EditSelectedForm::kDrum, ControlEvent::SelectionChanged);
  EXPECT_EQ(Text(EditSelectedForm::kDrum), "Mute Hi Conga");
  EXPECT_EQ(Text(EditSelectedForm::kMidi), "62");
  EXPECT_EQ(Text(EditSelectedForm::kNote), "D");
  EXPECT_TRUE(form.State().IsChecked(EditSelectedForm::kFirstAccidental));  // None
}

TEST_F(EditSelectedFormTest, TheDrumListFollowsTheDrumHeadBox) {
  form.Open();
  EXPECT_FALSE(Enabled(EditSelectedForm::kDrum));
  // The third state means that some of the notes have a drum head, so the drum list is of use
  // there just as it is when the box is checked.
  for (const int check : {kIndeterminate, kChecked}) {
    form.State()[EditSelectedForm::kDrumHead].check = check;
    form.OnControl(EditSelectedForm::kDrumHead, ControlEvent::Clicked);
    EXPECT_TRUE(Enabled(EditSelectedForm::kDrum));
    EXPECT_TRUE(Enabled(EditSelectedForm::kDrumLabel));
  }
}

TEST_F(EditSelectedFormTest, TypedTextsAreCheckedByTheirValidators) {
  form.Open();
  const struct {
    int id;
    const char* text;
    bool accepted;
  } cases[] = {
      {EditSelectedForm::kBeat, "+1:-2", true},    {EditSelectedForm::kBeat, "[multiple]", true},
      {EditSelectedForm::kBeat, "1::", false},     {EditSelectedForm::kVelocity, "-20", true},
      {EditSelectedForm::kVelocity, "200", false}, {EditSelectedForm::kOctave, "+11", false},
      {EditSelectedForm::kMidi, "128", true},      {EditSelectedForm::kDuration, "3840", true},
      {EditSelectedForm::kDuration, "3841", false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(fmt::format("{} {}", row.id, row.text));
    form.State().SetText(row.id, row.text);
    // CheckField returns a refusal or nothing, so its negation is the acceptance.
    EXPECT_EQ(!form.CheckField(row.id), row.accepted);
  }
}

TEST(SelectedLyricsFormTest, ChooseFollowsMultipleAndOkChecksYThenX) {
  records::SelectedLyricsArgs args;
  args.yPosition = "[multiple]";
  args.xOffset = "0.00";
  args.multipleFonts = true;
  SelectedLyricsForm form(args, "mm");
  form.Open();
  EXPECT_EQ(form.State().Text(3155), "mm");
  EXPECT_FALSE(form.State().Get(SelectedLyricsForm::kChooseFont).enabled);
  // Changing the check box in the state does not run the form's handler; the click that follows is
  // what enables the font button.
  form.State().SetChecked(SelectedLyricsForm::kMultipleFonts, false);
  form.OnControl(SelectedLyricsForm::kMultipleFonts, ControlEvent::Clicked);
  EXPECT_TRUE(form.State().Get(SelectedLyricsForm::kChooseFont).enabled);

  // Both fields are wrong at once: "1." lacks digits after the point and "+" has none at all. One
  // refusal comes back, for Y; X is reported once Y is right.
  form.State().SetText(SelectedLyricsForm::kXOffset, "1.");
  form.State().SetText(SelectedLyricsForm::kYPosition, "+");
  auto refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->boxes, std::vector<std::string>{"Invalid Y position"});
  form.State().SetText(SelectedLyricsForm::kYPosition, "2.5");
  refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->boxes, std::vector<std::string>{"Invalid x offset"});
  form.State().SetText(SelectedLyricsForm::kXOffset, "-1.5");
  ASSERT_FALSE(form.Accept());
  // The positions are stored as the texts that were typed, not as numbers.
  EXPECT_EQ(args.yPosition, "2.5");
  EXPECT_EQ(args.xOffset, "-1.5");
  EXPECT_FALSE(args.multipleFonts);
}

}  // namespace
}  // namespace qv::dlg
