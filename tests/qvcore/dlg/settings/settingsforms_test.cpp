/*
 * Checks how the display preferences, preferences and MIDI device forms enable controls, validate
 * typed text and hand values back to their args records. Each test builds a record, opens a form
 * on it, changes FormState and then sends the event, because the handlers work from the state
 * already set. The record is examined after Accept, whose empty result means that the dialog
 * closes. The MIDI device tests use a fake MIDI system and a message box with a preset answer, so
 * questions are settled without a user.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/midi/fakemidisystem.h"
#include "qvcore/dlg/displaypreferencesform.h"
#include "qvcore/dlg/mididevicesform.h"
#include "qvcore/dlg/preferencesform.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/playback/mididevicelists.h"

namespace qv::dlg {
namespace {

using DisplayForm = DisplayPreferencesForm;

// Suits single check boxes. Radios are set with CheckRadio, which takes the whole group.
void Click(Form& form, int id, bool checked) {
  form.State().SetChecked(id, checked);
  form.OnControl(id, ControlEvent::Clicked);
}

TEST(DisplayPreferencesFormTest, EditsAndEventChoicesFollowTheirSwitches) {
  records::DisplayPreferencesArgs args;
  // Type 3 is the position of kEvery in the radio group listed further down, so the interval edit
  // opens enabled and the custom text does not.
  args.barNumberType = 3;
  DisplayPreferencesForm form(args);
  form.Open();
  const FormState& state = form.State();
  EXPECT_TRUE(state.Get(DisplayForm::kInterval).enabled);
  EXPECT_FALSE(state.Get(DisplayForm::kCustomText).enabled);
  for (const int id :
       {DisplayForm::kAllEvents, DisplayForm::kSingleEvent, DisplayForm::kEventNumber})
    EXPECT_FALSE(state.Get(id).enabled) << id;
  Click(form, DisplayForm::kMidiEvents, true);
  EXPECT_TRUE(state.Get(DisplayForm::kAllEvents).enabled);
  EXPECT_TRUE(state.Get(DisplayForm::kSingleEvent).enabled);
  // The number edit depends on two switches: kMidiEvents must be on and kSingleEvent chosen.
  EXPECT_FALSE(state.Get(DisplayForm::kEventNumber).enabled);
  form.State().CheckRadio({DisplayForm::kAllEvents, DisplayForm::kSingleEvent}, 1);
  form.OnControl(DisplayForm::kSingleEvent, ControlEvent::Clicked);
  EXPECT_TRUE(state.Get(DisplayForm::kEventNumber).enabled);
  // Position counts in the order given here, which is not the order of the ids; 4 picks kCustom.
  form.State().CheckRadio({3621, 3620, 3619, DisplayForm::kEvery, DisplayForm::kCustom}, 4);
  form.OnControl(DisplayForm::kCustom, ControlEvent::Clicked);
  EXPECT_FALSE(state.Get(DisplayForm::kInterval).enabled);
  EXPECT_TRUE(state.Get(DisplayForm::kCustomText).enabled);
}

TEST(DisplayPreferencesFormTest, TabMatrixTipFollowsTheBoxOnceClicked) {
  records::DisplayPreferencesArgs args;
  args.tabMatrix = true;
  DisplayPreferencesForm form(args);
  form.Open();
  EXPECT_EQ(form.State().Get(3610).tip, "Number of first bar");
  // Opening with tabMatrix set leaves the tip empty, as only the click handler fills it in.
  EXPECT_EQ(form.State().Get(DisplayForm::kTabMatrix).tip, "");
  const struct {
    int check;
    int string;
  } cycle[] = {{kChecked, 33}, {kIndeterminate, 35}, {kUnchecked, 34}};
  // The string numbers do not follow the order of the cycle: indeterminate comes second but uses
  // 35. The expected text comes from the same string table, so a change of wording does not break
  // the test.
  for (const auto& step : cycle) {
    form.State()[DisplayForm::kTabMatrix].check = step.check;
    form.OnControl(DisplayForm::kTabMatrix, ControlEvent::Clicked);
    EXPECT_EQ(form.State().Get(DisplayForm::kTabMatrix).tip,
              ResourceStrings::GetString(step.string));
  }
}

TEST(DisplayPreferencesFormTest, NumbersRoundTripAndATextThatIsNoneIsRefused) {
  records::DisplayPreferencesArgs args;
  args.barLineThickness = 4;
  args.showMidiEvents = true;
  args.midiEventsChoice = 1;
  args.singleMidiEvent = 7;
  args.customBarNumbers = "1,5";
  DisplayPreferencesForm form(args);
  form.Open();
  EXPECT_EQ(form.State().Text(3634), "4");
  // Text with a letter in it is rejected whole, not cut down to its digits.
  EXPECT_FALSE(form.AcceptsInput(3634, "4a"));
  form.State().SetText(3634, "25");
  form.State().SetText(DisplayForm::kEventNumber, "9");
  ASSERT_FALSE(form.Accept());
  EXPECT_EQ(args.barLineThickness, 25);
  EXPECT_EQ(args.singleMidiEvent, 9);
  EXPECT_EQ(args.midiEventsChoice, 1);
  // Control 3624 must hold a number, and the refusal names it as the place for the focus.
  form.State().SetText(3624, "");
  const auto refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->focus, 3624);
}

TEST(PreferencesFormTest, RecentFilesMustBeFifteenAtMostAndTheHiddenUndoSizeTransfers) {
  records::PreferencesArgs args;
  args.mruCount = 4;
  args.maxUndoListSize = 250;
  args.languageIndex = 1;
  PreferencesForm form(args);
  form.Open();
  // Both undo controls are hidden, yet the value still passes through them: 300 set below reaches
  // the record on OK.
  EXPECT_FALSE(form.State().Get(PreferencesForm::kUndoListSize).shown);
  EXPECT_FALSE(form.State().Get(PreferencesForm::kUndoLabel).shown);
  EXPECT_TRUE(form.State().IsChecked(3651));
  form.State().SetText(PreferencesForm::kRecentFiles, "16");
  const auto refusal = form.Accept();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->boxes, std::vector<std::string>{"Recent files must be between 0 and 15."});
  // A refused OK leaves the record as it was. 15 itself is allowed, as the next attempt shows.
  EXPECT_EQ(args.mruCount, 4);
  form.State().SetText(PreferencesForm::kRecentFiles, "15");
  form.State().SetText(PreferencesForm::kUndoListSize, "300");
  ASSERT_FALSE(form.Accept());
  EXPECT_EQ(args.mruCount, 15);
  EXPECT_EQ(args.maxUndoListSize, 300);
  EXPECT_EQ(args.languageIndex, 1);
}

// Stands in for the message box: it notes each text shown and returns the preset answer, where the
// cases below use 6 for yes and 7 for no. The texts pile up until a test clears them.
class AnsweringBox final : public IMessageBox {
 public:
  int Show(IQVBaseWindow*, const std::string& text, const std::string&, std::uint32_t) override {
    texts.push_back(text);
    return answer;
  }
  std::vector<std::string> texts;
  int answer = 6;
};

records::DeviceBox Box(std::vector<std::string> names, int selection) {
  records::DeviceBox box{std::move(names), selection, {}};
  // A negative selection means that nothing is chosen and leaves the text empty. The name is read
  // from box.names because names has been moved from, and the index must lie within the list.
  if (selection >= 0) box.text = box.names[static_cast<std::size_t>(selection)];
  return box;
}

class MidiDevicesFormTest : public ::testing::Test {
 protected:
  MidiDevicesFormTest() {
    // The second name differs from the first in case alone, to show that names are compared
    // exactly.
    const std::vector<std::string> outputs{"MIDI Mapper", "midi mapper", "Synth"};
    args.playerDevice = Box(outputs, 0);
    args.passThroughDevice = Box(outputs, 0);
    args.metronomeDevice = Box(outputs, 2);
    args.notePlayerDevice = Box(outputs, 0);
    args.recorderDevice = Box({}, -1);
  }

  // The second list, the inputs, is empty, which the test of the default button relies on.
  midi::FakeMidiSystem system{{{"Synth", 0}, {"Port A", 0}}, {}};
  AnsweringBox box;
  records::MidiDeviceArgs args;
};

TEST_F(MidiDevicesFormTest, AllOutputOnThePlayerDisablesTheOthersAndClosesWithoutAQuestion) {
  args.allMidiOutput = true;
  // The player is on the mapper and the metronome on Synth, a mix that would otherwise raise the
  // question. Sending everything to the player takes the metronome's device out of account.
  args.metronomeOnPlay = true;
  MidiDevicesForm form(args, system, &box);
  form.Open();
  for (const int id :
       {MidiDevicesForm::kPassThrough, MidiDevicesForm::kMetronome, MidiDevicesForm::kNotePlayer})
    EXPECT_FALSE(form.State().Get(id).enabled) << id;
  EXPECT_FALSE(form.Accept());
  EXPECT_TRUE(box.texts.empty());
  Click(form, MidiDevicesForm::kAllToPlayer, false);
  EXPECT_TRUE(form.State().Get(MidiDevicesForm::kMetronome).enabled);
}

TEST_F(MidiDevicesFormTest, MixingTheMapperWithADeviceAsksFirst) {
  struct Case {
    const char* name;
    int metronome;
    bool play;
    int answer;
    bool asked;
    bool closes;
  };
  // The player stays on index 0, the mapper. The question comes up only if the metronome plays and
  // its device has another name: index 2 with play on asks, index 2 with play off does not.
  const Case cases[] = {
      {"mapper and synth, yes", 2, true, 6, true, true},
      {"mapper and synth, no", 2, true, 7, true, false},
      {"another case counts as a device", 1, true, 7, true, false},
      {"metronome off: the player alone", 2, false, 7, false, true},
      {"both on the mapper", 0, true, 7, false, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // The box is shared by the rows, so old texts would spoil the count.
    box.texts.clear();
    box.answer = row.answer;
    MidiDevicesForm form(args, system, &box);
    form.Open();
    // An accepted row may write to args, so each row sets both metronome controls itself instead
    // of relying on what the record holds.
    form.State().Select(MidiDevicesForm::kMetronome, row.metronome);
    form.State().SetChecked(MidiDevicesForm::kMetronomePlay, row.play);
    EXPECT_EQ(!form.Accept(), row.closes);
    EXPECT_EQ(box.texts.size(), row.asked ? 1u : 0u);
  }
}

using MapperQuestion = MidiDevicesFormTest;

// The boxes hold the names the device list gives, the mapper's last.
TEST_F(MapperQuestion, TheListedMapperWithADirectDeviceAsksFirst) {
  std::vector<std::string> outputs;
  // Taking the names from the device list ties the test to the spelling the user really gets,
  // which the fixture's literals would not follow.
  for (const auto& device : play::GetMidiOutDeviceNames(system)) outputs.push_back(device.name);
  // The last entry is the mapper and entry 0 a direct device, so player and metronome are mixed.
  args.playerDevice = Box(outputs, static_cast<int>(outputs.size()) - 1);
  args.metronomeDevice = Box(outputs, 0);
  args.metronomeOnPlay = true;
  box.answer = 7;
  MidiDevicesForm form(args, system, &box);
  form.Open();
  EXPECT_TRUE(form.Accept().has_value()) << "No keeps the dialog open";
  EXPECT_EQ(box.texts.size(), 1U);
}

TEST_F(MidiDevicesFormTest, DefaultWithoutAnInputSaysSoAndStillChoosesTheOutput) {
  MidiDevicesForm form(args, system, &box);
  form.Open();
  form.OnControl(MidiDevicesForm::kDefault, ControlEvent::Clicked);
  EXPECT_EQ(box.texts,
            std::vector<std::string>{
                "No MIDI input devices were found. You may need to reconfigure your system"});
  // The metronome opened on index 2, so its 0 shows that the button made a choice even after the
  // message. The recorder has no entries and stays at -1.
  for (const int id : {MidiDevicesForm::kPlayer, MidiDevicesForm::kPassThrough,
                       MidiDevicesForm::kMetronome, MidiDevicesForm::kNotePlayer})
    EXPECT_EQ(form.State().Selection(id), 0) << id;
  EXPECT_EQ(form.State().Selection(MidiDevicesForm::kRecorder), -1);
}

}  // namespace
}  // namespace qv::dlg
