// The Select, Edit Selected Notes and Edit Selected Lyrics dialogs as real windows: every
// control of their tables, and one round trip through the real controls each.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/dlg/editselecteddlg.h"
#include "gui/dlg/selectdlg.h"
#include "gui/dlg/selectedlyricsdlg.h"
#include "qvcore/dlg/editselectedform.h"
#include "qvcore/dlg/makeeditselectedargs.h"
#include "qvcore/dlg/selectform.h"
#include "qvcore/model/selectionreadout.h"
#include "support/controlkindmatch.h"
#include "support/fakecontext.h"

namespace qv::dlg {
namespace {

using gui::FormDialog;
using Box = records::EditSelectedDlgArgs::Box;

// The dialogs get references into this object and write their results back into it, so a test
// declares it before its dialog and reads it after Accept. Each test, and each pass of the table
// test, makes a fresh one, so no edit leaks into the next dialog.
struct Records {
  Records() {
    context.activeUnitName = "mm";
    context.crotchetDuration = 240;
    const std::vector<std::string> octaves{"2", "3", "4",  "5",  "6",    "7",
                                           "8", "9", "10", "11", "[all]"};
    const std::vector<std::string> letters{"C", "D", "E", "F", "G", "A", "B", "[all]"};
    select.lowOctave = select.highOctave = records::ComboData::WithText(octaves, "[all]");
    select.lowPitch = select.highPitch = records::ComboData::WithText(letters, "[all]");
    select.lowMidi = select.highMidi = records::ComboData::WithText({"[all]"}, "[all]");
    select.duration = records::ComboData::WithText({"Crotchet", "[all]"}, "[all]");
    select.patch =
        records::ComboData::WithText({"Piano", "[Use Patch from Layer]", "[all]"}, "[all]");
    select.tracks = records::ComboData::WithText({"Melody", "[all]"}, "[all]");
    select.staves = records::ComboData::WithText({"Upper", "[all]"}, "[all]");
    // Both accidentals start at 2, so the 1 that the Select round trip finds for the low side has
    // to come from the radio pressed there, while the high side stays as it was.
    select.settings.lowAccidental = select.settings.highAccidental = 2;

    SelectionReadout readout;
    readout.velocities = {64};
    readout.midiPitches = {60};
    readout.spelledPitches = {{28, 1}};
    readout.trackNames = {"Melody"};
    readout.staveNames = {"Upper"};
    readout.channels = {"1"};
    // Two different orientations make the selection a mixed one. The round trip finds check box
    // 3373 undetermined because of this, and a single value here would take that case away.
    readout.orientations = {0, 1};
    editSelected = MakeEditSelectedArgs(readout, nullptr, std::vector<std::string>(128), {"Piano"},
                                        {"Melody"}, {"Upper"});

    lyrics.staves.Add("Upper", true);
    lyrics.tracks.Add("Melody", true);
    lyrics.text = "[multiple]";
    lyrics.yPosition = "-4";
    lyrics.xOffset = "[multiple]";
    // Alignment 3 shows as radio 3162 being on. The lyrics test then turns on 3159 and reads back
    // 1.
    lyrics.alignment = 3;
    lyrics.font.SetFaceName("Serif");
  }

  test::FakeContext context;
  records::SelectArgs select;
  records::EditSelectedDlgArgs editSelected;
  records::SelectedLyricsArgs lyrics;
};

// Building is put off until a test has its own Records, since the dialog binds to the records it
// is made from. The name is used for the trace of a failure.
struct DialogMaker {
  const char* name;
  std::function<std::unique_ptr<FormDialog>(Records&)> make;
};

const DialogMaker kDialogs[] = {
    {"select",
     [](Records& r) { return std::make_unique<SelectDlg>(nullptr, r.select, &r.context); }},
    {"edit selected",
     [](Records& r) {
       return std::make_unique<EditSelectedDlg>(nullptr, r.editSelected, &r.context, 8);
     }},
    {"selected lyrics",
     [](Records& r) { return std::make_unique<SelectedLyricsDlg>(nullptr, r.lyrics, &r.context); }},
};

// Gives the control in its real wx class, so that a test can read and set what a user would see.
template <typename Control>
Control& Find(FormDialog& dialog, int id) {
  auto* control = dynamic_cast<Control*>(dialog.Control(id));
  // The cast gives null both for an id with no control and for a control of another class.
  // Throwing ends the test with the id in its message, which gtest reports as a failure, instead
  // of a crash on a null pointer.
  if (!control) throw std::logic_error(fmt::format("no control {}", id));
  return *control;
}

TEST(SelectionDialogsWindowTest, EveryControlOfEachTableIsBuiltWithItsKindAndCaption) {
  for (const DialogMaker& maker : kDialogs) {
    SCOPED_TRACE(maker.name);
    Records records;
    std::unique_ptr<FormDialog> dialog = maker.make(records);
    dialog->Prepare();
    const DialogTable& table = dialog->GetForm().Table();
    EXPECT_EQ(dialog->GetTitle().utf8_string(), table.caption);
    for (const ControlRow& row : table.rows) {
      // Rows with an id of 0 or less are left out, because the checks below find a window by its
      // id.
      if (row.id <= 0) continue;
      SCOPED_TRACE(row.id);
      wxWindow* window = dialog->Control(row.id);
      // ASSERT leaves the whole test, not just this row: after a missing control the later rows
      // and dialogs are not looked at.
      ASSERT_NE(window, nullptr);
      EXPECT_TRUE(test::KindMatches(row.kind, window));
      // Only these kinds show the row's text as their own label. The other kinds are checked for
      // their presence and class alone.
      const bool captioned = row.kind == ControlKind::Label || row.kind == ControlKind::Button ||
                             row.kind == ControlKind::CheckBox ||
                             row.kind == ControlKind::ThreeState || row.kind == ControlKind::Radio;
      if (captioned) {
        EXPECT_EQ(window->GetLabel().utf8_string(), row.text);
      }
    }
    dialog->Destroy();
  }
}

TEST(SelectionDialogsWindowTest, SelectRoundTripsThroughTheRealControls) {
  Records records;
  SelectDlg dialog(nullptr, records.select, &records.context);
  dialog.Prepare();
  // While the low octave stands at "[all]" there is no pitch to choose. Picking an octave below is
  // what enables this choice.
  EXPECT_FALSE(Find<wxChoice>(dialog, SelectForm::kLowPitch).IsEnabled());
  auto& octave = Find<wxChoice>(dialog, SelectForm::kLowOctave);
  octave.SetSelection(2);  // "4"
  // SetSelection changes the control without sending an event, so the event is handed to the
  // dialog here. Without it the form would not learn of the new octave and the pitch would stay
  // disabled.
  dialog.Dispatch(SelectForm::kLowOctave, ControlEvent::SelectionChanged);
  Find<wxChoice>(dialog, SelectForm::kLowPitch).SetSelection(0);  // "C"
  dialog.Dispatch(SelectForm::kLowPitch, ControlEvent::SelectionChanged);
  EXPECT_TRUE(Find<wxChoice>(dialog, SelectForm::kLowPitch).IsEnabled());
  Find<wxRadioButton>(dialog, 3437).SetValue(true);
  dialog.Dispatch(3437, ControlEvent::Clicked);
  // The MIDI box is worked out from the three choices: octave 4 and C give 60, and the accidental
  // radio adds one semitone, which makes 61.
  EXPECT_EQ(Find<wxComboBox>(dialog, SelectForm::kLowMidi).GetValue(), "61");
  Find<wxTextCtrl>(dialog, SelectForm::kLowBeat).ChangeValue("2:3");
  Find<wxCheckBox>(dialog, SelectForm::kAddToSelection).SetValue(true);
  Find<wxChoice>(dialog, SelectForm::kStaves).SetSelection(0);
  // Nothing was dispatched for the beat, the check box or the staves, so these reach the record
  // only because Accept reads the controls itself.
  ASSERT_TRUE(dialog.Accept());
  const records::SelectArgs& args = records.select;
  EXPECT_EQ(args.settings.lowBeat, "2:3");
  EXPECT_EQ(args.settings.lowAccidental, 1);
  EXPECT_TRUE(args.settings.addToExistingSelection);
  EXPECT_EQ(args.lowOctave.selectionText, "4");
  EXPECT_EQ(args.lowPitch.selectionText, "C");
  EXPECT_EQ(args.lowMidi.selectionText, "61");
  EXPECT_EQ(args.staves.selectionText, "Upper");
  // The high side was not touched and must come back as it went in, though the low side was
  // narrowed.
  EXPECT_EQ(args.highOctave.selectionText, "[all]");
}

TEST(SelectionDialogsWindowTest, EditSelectedRoundTripsThroughTheRealControls) {
  Records records;
  EditSelectedDlg dialog(nullptr, records.editSelected, &records.context, 8);
  dialog.Prepare();
  EXPECT_EQ(Find<wxComboBox>(dialog, EditSelectedForm::kMidi).GetValue(), "60");
  EXPECT_EQ(Find<wxCheckBox>(dialog, 3373).Get3StateValue(), wxCHK_UNDETERMINED);
  EXPECT_TRUE(Find<wxRadioButton>(dialog, EditSelectedForm::kFirstAccidental).GetValue());
  Find<wxComboBox>(dialog, EditSelectedForm::kOctave).ChangeValue("+2");
  // ChangeValue sends no event, so the typed text is first read into the form. CheckField then
  // looks at "+2" and not at the old octave, and a false result means it has no complaint.
  dialog.ReadControls();
  ASSERT_FALSE(dialog.GetForm().CheckField(EditSelectedForm::kOctave));
  dialog.Dispatch(EditSelectedForm::kOctave, ControlEvent::FocusLost);
  // A signed octave is a relative change, and leaving the field carries it over to the MIDI box: 2
  // octaves of 12 semitones give "+24" in place of the "60" shown before.
  EXPECT_EQ(Find<wxComboBox>(dialog, EditSelectedForm::kMidi).GetValue(), "+24");
  // With a relative octave in place this radio can no longer be chosen.
  EXPECT_FALSE(Find<wxRadioButton>(dialog, 3354).IsEnabled());
  Find<wxComboBox>(dialog, EditSelectedForm::kVelocity).ChangeValue("90");
  Find<wxCheckBox>(dialog, 3373).Set3StateValue(wxCHK_CHECKED);
  ASSERT_TRUE(dialog.Accept());
  const records::EditSelectedDlgArgs& args = records.editSelected;
  EXPECT_EQ(args.boxes[Box::Octave].selectionText, "+2");
  EXPECT_EQ(args.boxes[Box::Midi].selectionText, "+24");
  EXPECT_EQ(args.boxes[Box::Velocity].selectionText, "90");
  // The track box was left alone and keeps the one name the readout had.
  EXPECT_EQ(args.boxes[Box::Track].selectionText, "Melody");
  EXPECT_EQ(args.settings.isStemDown, true);
}

TEST(SelectionDialogsWindowTest, SelectedLyricsRoundTripsThroughTheRealControls) {
  Records records;
  SelectedLyricsDlg dialog(nullptr, records.lyrics, &records.context);
  dialog.Prepare();
  EXPECT_EQ(Find<wxStaticText>(dialog, 3155).GetLabel(), "mm");
  EXPECT_TRUE(Find<wxRadioButton>(dialog, 3162).GetValue());
  EXPECT_TRUE(Find<wxButton>(dialog, 3153).IsEnabled());
  // Ticking 1001 turns off button 3153, and Accept later stores the tick as multipleFonts. The
  // click has to be dispatched, since SetValue on its own tells the dialog nothing.
  Find<wxCheckBox>(dialog, 1001).SetValue(true);
  dialog.Dispatch(1001, ControlEvent::Clicked);
  EXPECT_FALSE(Find<wxButton>(dialog, 3153).IsEnabled());
  Find<wxTextCtrl>(dialog, 3151).ChangeValue("2.5");
  Find<wxTextCtrl>(dialog, 3150).ChangeValue("la");
  Find<wxRadioButton>(dialog, 3159).SetValue(true);
  // The position, the text and the alignment radio were set without events, so Accept has to pick
  // them up. The text "la" takes the place of "[multiple]", and the position is kept as the text
  // "2.5".
  ASSERT_TRUE(dialog.Accept());
  EXPECT_EQ(records.lyrics.yPosition, "2.5");
  EXPECT_EQ(records.lyrics.text, "la");
  EXPECT_EQ(records.lyrics.alignment, 1);
  EXPECT_TRUE(records.lyrics.multipleFonts);
  EXPECT_EQ(records.lyrics.staves.selectionText, "Upper");
}

}  // namespace
}  // namespace qv::dlg
