// The settings, information, navigation and device dialogs built from their tables on real
// controls: every control present with its kind and text, a round trip through each, the rules
// that only the real controls show, and pictures of each (QV_DIALOG_PICTURES names a folder).
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/dlg/configurationdlg.h"
#include "gui/dlg/displaypreferencesdlg.h"
#include "gui/dlg/gotodlg.h"
#include "gui/dlg/informationdlg.h"
#include "gui/dlg/layoutdlg.h"
#include "gui/dlg/metronomedlg.h"
#include "gui/dlg/mididevicedlg.h"
#include "gui/dlg/midifilepreferencesdlg.h"
#include "gui/dlg/preferencesdlg.h"
#include "gui/dlg/statisticsdlg.h"
#include "platform/midi/fakemidisystem.h"
#include "qvcore/dlg/displaypreferencesform.h"
#include "qvcore/dlg/layoutform.h"
#include "qvcore/dlg/metronomeform.h"
#include "support/controlkindmatch.h"
#include "support/fakecontext.h"
#include "support/modalanswers.h"
#include "support/scripteddialogs.h"

namespace qv::dlg {
namespace {

using gui::FormDialog;

// Counts what the metronome dialog would sound.
class CountingSounds final : public IMetronomeSounds {
 public:
  // The counter belongs to the caller and has to outlive this object. The dialog owns the sounds,
  // so a count kept in here could not be read once the dialog had let go of them.
  explicit CountingSounds(int& running) : running_(running) {}
  // Calls done before it returns, so a test note is over at once and no test has to wait for a
  // timer.
  void PlayTestNote(std::uint32_t, const Sound&, std::function<void()> done) override { done(); }
  // Counting up here, and setting to zero in StopPreview, makes the number tell two things: 1
  // means one preview is running, and 2 would mean a second start without a stop between them.
  void StartPreview(std::uint32_t, const Sound&, const Sound&) override { ++running_; }
  void StopPreview() override { running_ = 0; }

 private:
  int& running_;
};

// Builds a device box as if the user had already picked an entry, with the index and the text in
// agreement. The selection must be a valid index into names, so the list cannot be empty and -1
// for no choice is not allowed.
records::DeviceBox Devices(std::vector<std::string> names, int selection) {
  records::DeviceBox box{std::move(names), selection, {}};
  // The names were moved into the box one line above, so the text is taken from box.names and not
  // from the parameter.
  box.text = box.names[static_cast<std::size_t>(selection)];
  return box;
}

// Every record these dialogs edit, filled as their openers fill them.
struct Records {
  Records() {
    display.barLineThickness = 2;
    display.staveLineThickness = 1;
    display.curvePrecision = 20;
    display.minimumRegionSpan = 120;
    display.barNumberType = 3;
    display.barNumberInterval = 5;
    display.showMidiEvents = true;
    display.midiEventsChoice = 1;
    // The display round trip does not touch this number and expects the same 7 afterwards, which
    // shows that Accept keeps fields the user left alone.
    display.singleMidiEvent = 7;
    layout.divisionFactors = {"0.25", "0.5", "1", "2", "4"};
    // Index 2 is the factor "1" in the list above. The layout round trip moves to index 3, the
    // factor "2".
    layout.divisionFactorIndex = 2;
    layout.staveSizeStep = 2;
    layout.ticksPerDivision = 120;
    layout.unitsFactor = 50.0;
    layout.unitName = "mm";
    preferences.mruCount = 6;
    preferences.xScrollUnits = preferences.yScrollUnits = 20;
    information = {"Prelude", "J. S. Bach", "", "", "", "Public domain", 1};
    configuration.lines = {"Music Folder",
                           "/home/musician/Music",
                           "",
                           "Name List File",
                           "/usr/share/quavermint/support/names.lst",
                           "<file not found>"};
    // Names and values are parted by tabs here. The list test depends on it, since it checks that
    // the tabs come out as blanks and that the values of different rows still line up.
    statistics.lines = {
        "Counts", "Notes\t412",  "Rests\t12",   "", "Lowest and Highest Pitches", "Piano\tC2 E5",
        "",       "Selected\t0", "Undo List\t3"};
    const std::vector<std::string> outputs{"Built-in synthesizer", "MIDI Mapper"};
    devices.playerDevice = Devices(outputs, 0);
    devices.passThroughDevice = Devices(outputs, 0);
    devices.metronomeDevice = Devices(outputs, 0);
    devices.notePlayerDevice = Devices(outputs, 0);
    devices.recorderDevice = Devices({"Keyboard"}, 0);
    metronome.outputDevice = Devices(outputs, 0);
    // The metronome round trip finds 10 again for the down channel. With counting from 1 switched
    // off below, no offset gets in between the record and the control.
    metronome.downChannel = metronome.upChannel = 10;
    // The dialogs' values count channels and patches from 0.
    context.defaultControlFlags.oneBasedChannels = false;
    context.defaultControlFlags.oneBasedPatches = false;
  }

  test::FakeContext context;
  midi::FakeMidiSystem system{{{"Built-in synthesizer", 0}}, {{"Keyboard"}}};
  // Kept here and not in the sounds object, so that the click test can still read it after the
  // dialog has closed.
  int clicksRunning = 0;
  // The text names a page but the flag says it is not one. The dialog opens with "b1", so the flag
  // decides the letter shown and the letter stored in the text does not.
  records::GotoArgs goTo{"p1", false};
  records::MidiFilePreferencesArgs midiFile;
  records::DisplayPreferencesArgs display;
  records::LayoutArgs layout;
  records::PreferencesArgs preferences;
  records::InformationArgs information;
  records::ListBoxArgs configuration;
  records::ListBoxArgs statistics;
  records::MidiDeviceArgs devices;
  records::MetronomeArgs metronome;
  records::DeviceChoices choices{};
  // The second entry has the id that the metronome round trip looks for: selecting index 1 must
  // store 0xFFFFFFFF as the device, not the list index.
  std::vector<play::MidiDeviceInfo> outputs{{0, "Built-in synthesizer"},
                                            {0xFFFFFFFF, "MIDI Mapper"}};
};

// Hands the dialog its own CountingSounds, tied to the counter in the records. The dialog also
// refers to the records themselves, so r has to live longer than what is returned. It is a
// function of its own because both the table and the click test need it.
std::unique_ptr<FormDialog> MakeMetronome(Records& r) {
  return std::make_unique<MetronomeDlg>(nullptr, r.metronome, &r.context, r.outputs, r.choices,
                                        std::make_unique<CountingSounds>(r.clicksRunning));
}

// The function takes the records as a parameter, so the same entry can build a dialog from fresh
// data in each pass.
struct DialogMaker {
  const char* name;
  std::function<std::unique_ptr<FormDialog>(Records&)> make;
};

// The names do more than label a failure: the round trips look up their dialog by name, and the
// pictures are saved under it. Two entries with one name would hide the second from the lookup and
// overwrite its picture. Configuration and statistics have no round trip, as they only show lines.
const DialogMaker kDialogs[] = {
    {"goto", [](Records& r) { return std::make_unique<GotoDlg>(nullptr, r.goTo); }},
    {"midifile",
     [](Records& r) { return std::make_unique<MidiFilePreferencesDlg>(nullptr, r.midiFile); }},
    {"display",
     [](Records& r) { return std::make_unique<DisplayPreferencesDlg>(nullptr, r.display); }},
    {"layout", [](Records& r) { return std::make_unique<LayoutDlg>(nullptr, r.layout); }},
    {"preferences",
     [](Records& r) { return std::make_unique<PreferencesDlg>(nullptr, r.preferences); }},
    {"information",
     [](Records& r) { return std::make_unique<InformationDlg>(nullptr, r.information); }},
    {"configuration",
     [](Records& r) { return std::make_unique<ConfigurationDlg>(nullptr, r.configuration); }},
    {"statistics",
     [](Records& r) { return std::make_unique<StatisticsDlg>(nullptr, r.statistics); }},
    {"mididevices",
     [](Records& r) { return std::make_unique<MidiDeviceDlg>(nullptr, r.devices, r.system); }},
    {"metronome", MakeMetronome},
};

template <typename Control>
Control& Find(FormDialog& dialog, int id) {
  auto* control = dynamic_cast<Control*>(dialog.Control(id));
  // Reached for a missing id and for a control of the wrong class alike, since the cast gives null
  // for both.
  if (!control) throw std::logic_error(fmt::format("no control {}", id));
  return *control;
}

// Focus changes and redraws pass through the display and come back some time later, so a single
// yield could miss them. Ten rounds with a pause of 10 ms give them at least 100 ms.
void LetEventsRun() {
  for (int i = 0; i < 10; ++i) {
    wxYield();
    wxMilliSleep(10);
  }
}

// The dialog as it shows on the screen, into a PNG in the folder QV_DIALOG_PICTURES names.
void Picture(FormDialog& dialog, const std::string& name) {
  const char* folder = std::getenv("QV_DIALOG_PICTURES");
  // Without the variable nothing is shown and no outside program runs, so an ordinary test run
  // does not need the import tool.
  if (!folder) return;
  dialog.Show();
  dialog.Raise();
  // Each round waits through LetEventsRun and then draws again, so the dialog has at least half a
  // second to appear fully before the grab.
  for (int i = 0; i < 5; ++i) {
    LetEventsRun();
    dialog.Refresh();
    dialog.Update();
  }
  // The grab cuts a piece out of the whole screen, so it needs screen coordinates, and a window
  // lying on top would be in the picture too. A dialog of 400 by 300 at 10, 20 gives "-crop
  // 400x300+10+20". The quotes keep a folder name with blanks together. The folder has to be there
  // already, as nothing here creates it.
  const wxRect area = dialog.GetScreenRect();
  const std::string command =
      fmt::format("import -window root -crop {}x{}+{}+{} '{}'", area.width, area.height, area.x,
                  area.y, (std::filesystem::path(folder) / (name + ".png")).string());
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  dialog.Hide();
}

TEST(SettingsDialogWindowTest, EveryControlOfEveryTableIsBuiltWithItsKindAndText) {
  for (const DialogMaker& maker : kDialogs) {
    SCOPED_TRACE(maker.name);
    Records records;
    std::unique_ptr<FormDialog> dialog = maker.make(records);
    dialog->Prepare();
    EXPECT_EQ(dialog->GetTitle().utf8_string(), dialog->GetForm().Table().caption);
    for (const ControlRow& row : dialog->GetForm().Table().rows) {
      // The lookup below goes by id, so rows with an id of 0 or less are passed over.
      if (row.id <= 0) continue;
      SCOPED_TRACE(row.id);
      wxWindow* window = dialog->Control(row.id);
      ASSERT_NE(window, nullptr);
      EXPECT_TRUE(test::KindMatches(row.kind, window));
    }
    // Comes after the checks because it shows and hides the dialog, while the checks only need it
    // prepared. It does nothing unless a picture folder is set.
    Picture(*dialog, maker.name);
    dialog->Destroy();
  }
}

// One trip through a dialog: edit works on the controls before Accept, and check reads the records
// after it. Neither keeps anything of its own, so all the data is in the Records of that pass.
struct RoundTrip {
  const char* name;
  std::function<void(FormDialog&)> edit;
  std::function<void(const Records&)> check;
};

const RoundTrip kRoundTrips[] = {
    {"goto", [](FormDialog& d) { Find<wxTextCtrl>(d, 3094).SetValue("b34"); },
     [](const Records& r) {
       // The letter typed in front picks bar or page and is taken off again: "b34" is stored as
       // "34" with isPage false.
       EXPECT_EQ(r.goTo.text, "34");
       EXPECT_FALSE(r.goTo.isPage);
     }},
    {"midifile",
     [](FormDialog& d) {
       Find<wxCheckBox>(d, 3200).SetValue(true);
       Find<wxRadioButton>(d, 3204).SetValue(true);
     },
     [](const Records& r) {
       EXPECT_TRUE(r.midiFile.createMultipleStaves);
       EXPECT_EQ(r.midiFile.bassChoice, 1);
     }},
    {"display",
     [](FormDialog& d) {
       Find<wxTextCtrl>(d, 3634).ChangeValue("25");
       Find<wxCheckBox>(d, 3612).SetValue(true);
       Find<wxRadioButton>(d, 3635).SetValue(true);
       // The radio was set without an event, so the click is passed on here before the bar numbers
       // are typed. The record then moves from type 3 to type 4 and keeps "1 5 9" as text.
       d.Dispatch(3635, ControlEvent::Clicked);
       Find<wxTextCtrl>(d, 3636).ChangeValue("1 5 9");
     },
     [](const Records& r) {
       EXPECT_EQ(r.display.barLineThickness, 25);
       EXPECT_TRUE(r.display.cancelKeySignatures);
       EXPECT_EQ(r.display.barNumberType, 4);
       EXPECT_EQ(r.display.customBarNumbers, "1 5 9");
       EXPECT_EQ(r.display.singleMidiEvent, 7);
     }},
    {"layout",
     [](FormDialog& d) {
       Find<wxSlider>(d, LayoutForm::kDivisionSlider).SetValue(4);
       // A slider moved by code sends no scroll event of its own. The dispatched one lets the form
       // take over position 4, which is stored as 480 ticks per division.
       d.Dispatch(LayoutForm::kDivisionSlider, ControlEvent::Scrolled);
       Find<wxChoice>(d, LayoutForm::kDivisionFactor).SetSelection(3);
       Find<wxCheckBox>(d, 3889).SetValue(true);
     },
     [](const Records& r) {
       EXPECT_EQ(r.layout.ticksPerDivision, 480);
       EXPECT_EQ(r.layout.divisionFactorIndex, 3);
       EXPECT_TRUE(r.layout.triplets);
       // Only the division slider was moved, so the stave size must still be the 2 from the
       // records.
       EXPECT_EQ(r.layout.staveSizeStep, 2);
     }},
    {"preferences",
     [](FormDialog& d) {
       Find<wxRadioButton>(d, 3593).SetValue(true);
       Find<wxTextCtrl>(d, 3598).ChangeValue("9");
     },
     [](const Records& r) {
       EXPECT_EQ(r.preferences.unitTypeIndex, 2);
       EXPECT_EQ(r.preferences.mruCount, 9);
     }},
    {"information",
     [](FormDialog& d) {
       Find<wxTextCtrl>(d, 3902).ChangeValue("Johann Sebastian Bach");
       Find<wxTextCtrl>(d, 3908).ChangeValue("3");
     },
     [](const Records& r) {
       EXPECT_EQ(r.information.composer, "Johann Sebastian Bach");
       EXPECT_EQ(r.information.startPageNumber, 3);
       // The title was not edited and has to survive the change of its neighbours.
       EXPECT_EQ(r.information.songTitle, "Prelude");
     }},
    {"mididevices",
     [](FormDialog& d) {
       // Only the player goes to the mapper while the other outputs stay on the synthesizer. This
       // mix is what brings up the question during Accept.
       Find<wxChoice>(d, 3720).SetSelection(1);
       Find<wxCheckBox>(d, 3725).SetValue(true);
     },
     [](const Records& r) {
       EXPECT_EQ(r.devices.playerDevice.text, "MIDI Mapper");
       EXPECT_TRUE(r.devices.echoWhileRecording);
       EXPECT_EQ(r.devices.recorderDevice.text, "Keyboard");
     }},
    {"metronome",
     [](FormDialog& d) {
       Find<wxTextCtrl>(d, 3754).ChangeValue("37");
       Find<wxChoice>(d, 3734).SetSelection(1);
     },
     [](const Records& r) {
       EXPECT_EQ(r.metronome.downPitch, 37);
       EXPECT_EQ(r.metronome.downChannel, 10);
       // The choice in the list is turned into the id of the device at that place, here the id of
       // the second output.
       EXPECT_EQ(r.choices[0].device, 0xFFFFFFFFu);
     }},
};

TEST(SettingsDialogWindowTest, EachDialogRoundTripsThroughItsRealControls) {
  // The devices trip mixes the mapper with a device, which asks whether to go on.
  test::ModalAnswers answers(wxID_YES);
  for (const RoundTrip& trip : kRoundTrips) {
    SCOPED_TRACE(trip.name);
    Records records;
    // The string_view makes this a comparison of the letters. Two plain char pointers would be
    // compared by address, and equal names in the two tables need not share one.
    const auto maker = std::ranges::find(kDialogs, std::string_view(trip.name), &DialogMaker::name);
    ASSERT_NE(maker, std::end(kDialogs));
    std::unique_ptr<FormDialog> dialog = maker->make(records);
    dialog->Prepare();
    trip.edit(*dialog);
    // A refused Accept stops the test here, because the check that follows would only report
    // values that were not written.
    ASSERT_TRUE(dialog->Accept());
    trip.check(records);
    dialog->Destroy();
  }
}

TEST(SettingsDialogWindowTest, ListsShowTheirLinesWithTabsAsBlanks) {
  Records records;
  StatisticsDlg statistics(nullptr, records.statistics);
  statistics.Prepare();
  auto& list = Find<wxListBox>(statistics, 3900);
  // Each line of the record becomes one row, the empty ones included, so a row index is also an
  // index into the lines.
  ASSERT_EQ(list.GetCount(), records.statistics.lines.size());
  // Row 1 comes from "Notes\t412" and row 2 from "Rests\t12". The width check therefore cuts three
  // characters off the first and two off the second, and compares what stands in front of the
  // values.
  const wxString notes = list.GetString(1);
  EXPECT_TRUE(notes.StartsWith("Notes ") && notes.EndsWith("412")) << notes;
  // Both values start at the tab stop.
  EXPECT_EQ(list.GetTextExtent(notes.Left(notes.length() - 3)).x,
            list.GetTextExtent(list.GetString(2).Left(list.GetString(2).length() - 2)).x);
  EXPECT_FALSE(list.HasFlag(wxLB_HSCROLL));
  ConfigurationDlg configuration(nullptr, records.configuration);
  configuration.Prepare();
  // The configuration list holds long paths and can scroll sideways, while the statistics list
  // under the same id must not have that flag.
  EXPECT_TRUE(Find<wxListBox>(configuration, 3900).HasFlag(wxLB_HSCROLL));
}

TEST(SettingsDialogWindowTest, DisplayTabMatrixCyclesAndItsTipFollows) {
  Records records;
  records.display.tabMatrix = true;
  DisplayPreferencesDlg dialog(nullptr, records.display);
  dialog.Prepare();
  EXPECT_EQ(dialog.Control(3610)->GetToolTipText(), "Number of first bar");
  auto& box = Find<wxCheckBox>(dialog, DisplayPreferencesForm::kTabMatrix);
  EXPECT_EQ(box.GetToolTipText(), "");
  // Sets the third state directly and then reports a click, since a change made by code sends no
  // event. The tip for "only where selected" belongs to this state alone, and the checked box
  // before it has an empty tip.
  box.Set3StateValue(wxCHK_UNDETERMINED);
  dialog.Dispatch(DisplayPreferencesForm::kTabMatrix, ControlEvent::Clicked);
  EXPECT_EQ(box.GetToolTipText(), "Display guitar tab matrix only where selected");
  EXPECT_TRUE(dialog.Control(DisplayPreferencesForm::kEventNumber)->IsEnabled());
  // The event number is enabled only as long as MIDI events are shown at all. Clearing this box
  // must disable the number and the single event radio together, whichever choice is stored.
  Find<wxCheckBox>(dialog, DisplayPreferencesForm::kMidiEvents).SetValue(false);
  dialog.Dispatch(DisplayPreferencesForm::kMidiEvents, ControlEvent::Clicked);
  EXPECT_FALSE(dialog.Control(DisplayPreferencesForm::kEventNumber)->IsEnabled());
  EXPECT_FALSE(dialog.Control(DisplayPreferencesForm::kSingleEvent)->IsEnabled());
}

TEST(SettingsDialogWindowTest, GotoRadiosFollowWhatIsTyped) {
  Records records;
  GotoDlg dialog(nullptr, records.goTo);
  dialog.Prepare();
  EXPECT_EQ(Find<wxTextCtrl>(dialog, 3094).GetValue(), "b1");
  // SetValue is used on purpose: unlike ChangeValue it sends a text event, and the radios follow
  // that event.
  Find<wxTextCtrl>(dialog, 3094).SetValue("12");
  EXPECT_TRUE(Find<wxRadioButton>(dialog, 3093).GetValue()) << "digits alone keep Bar chosen";
  Find<wxTextCtrl>(dialog, 3094).SetValue("p12");
  EXPECT_TRUE(Find<wxRadioButton>(dialog, 3091).GetValue());
  Find<wxRadioButton>(dialog, 3093).SetValue(true);
  dialog.Dispatch(3093, ControlEvent::Clicked);
  // The link also works the other way: choosing Bar swaps the letter in the edit and keeps the
  // number, so "p12" becomes "b12".
  EXPECT_EQ(Find<wxTextCtrl>(dialog, 3094).GetValue(), "b12");
  // Answers the message box that the refused Accept brings up. Without an answer the box would
  // wait for a user and the test would hang.
  test::ScriptedDialogs answers([](wxDialog&) { return wxID_OK; });
  // A letter with no number behind it is not a place to go to, so Accept has to refuse it.
  Find<wxTextCtrl>(dialog, 3094).ChangeValue("p");
  EXPECT_FALSE(dialog.Accept());
  EXPECT_EQ(answers.messages, std::vector<std::string>{"Invalid goto value"});
}

// Play, then close the dialog while the clicks run: they stop with it.
TEST(SettingsDialogWindowTest, MetronomeClicksStopWhenTheDialogCloses) {
  Records records;
  auto dialog = MakeMetronome(records);
  int runningWhenClosed = 0;
  wxString playLabel;
  // Starts as true so that the false expected at the end can only come from the lambda having run.
  bool noteEnabled = true;
  // Queued before Run, because Run does not return until the dialog is closed. The lambda is
  // called from inside the modal loop, and the locals it refers to are still alive then.
  dialog->CallAfter([&] {
    dialog->Dispatch(MetronomeForm::kPlay, ControlEvent::Clicked);
    playLabel = dialog->Control(MetronomeForm::kPlay)->GetLabel();
    noteEnabled = dialog->Control(MetronomeForm::kDownNote)->IsEnabled();
    // Read before EndModal, while the clicks should still be running. The 1 here against the 0
    // after Run shows that closing stopped them, and not that they failed to start.
    runningWhenClosed = records.clicksRunning;
    dialog->EndModal(wxID_CANCEL);
  });
  EXPECT_EQ(dialog->Run(), gui::kDialogCancel);
  EXPECT_EQ(playLabel, "Stop");
  EXPECT_FALSE(noteEnabled);
  EXPECT_EQ(runningWhenClosed, 1);
  EXPECT_EQ(records.clicksRunning, 0);
  dialog->Destroy();
}

}  // namespace
}  // namespace qv::dlg

namespace qv::dlg {
namespace {

// Leaving the stave size with 12 in it writes 8 and moves the slider there.
TEST(SettingsDialogWindowTest, LeavingTheStaveSizeLimitsItToTheSlider) {
  Records records;
  LayoutDlg dialog(nullptr, records.layout);
  dialog.Prepare();
  // The other tests hand events to a dialog that need not be visible. This one needs the toolkit's
  // own focus events, so the window must really be on the screen.
  dialog.Show();
  LetEventsRun();
  auto& size = Find<wxTextCtrl>(dialog, LayoutForm::kStaveSize);
  size.SetFocus();
  LetEventsRun();
  // Some displays never give a window the focus, for instance without a window manager. Leaving
  // the field would then send nothing, so the test is skipped and not failed.
  if (wxWindow::FindFocus() != &size) GTEST_SKIP() << "the display gives no keyboard focus";
  size.ChangeValue("12");
  // Moving the focus to another control is what makes the edit lose it. The event takes its way
  // through the toolkit, so it must be given time before the checks.
  dialog.Control(LayoutForm::kWidth)->SetFocus();
  LetEventsRun();
  EXPECT_EQ(size.GetValue(), "8");
  // The edit, the slider and the label have to agree after the limit: 8 in the first two, and the
  // same size in the chosen unit in the label.
  EXPECT_EQ(Find<wxSlider>(dialog, LayoutForm::kStaveSlider).GetValue(), 8);
  EXPECT_EQ(Find<wxStaticText>(dialog, LayoutForm::kStaveLabel).GetLabel(), "5.00mm");
  dialog.Hide();
}

}  // namespace
}  // namespace qv::dlg
