/*
 * Moves the MIDI file import options between the dialog and the caller's args: two check boxes
 * directly, and the choice about bass staves through one group of three radio buttons.
 */
#include "qvcore/dlg/midifilepreferencesform.h"

namespace qv::dlg {
namespace {

// The three bass radios have consecutive ids from this one up. TransferRadio is told only the
// first, so a new choice should continue the run.
constexpr int kFirstBassChoice = 3203;

constexpr ControlRow kMidiFilePreferencesFormRows[] = {
    {3200, ControlKind::CheckBox, "Create Multiple Staves"},
    {3201, ControlKind::CheckBox, "Patches from Text"},
    {kFirstBassChoice, ControlKind::Radio, "Select by Track Name", "Change Stave to Bass"},
    {3204, ControlKind::Radio, "Select by Average Note Pitch", "Change Stave to Bass"},
    {3205, ControlKind::Radio, "Leave Alone", "Change Stave to Bass"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kMidiFilePreferencesFormTable{4030, "MIDI File Preferences",
                                                    kMidiFilePreferencesFormRows};

}  // namespace

MidiFilePreferencesForm::MidiFilePreferencesForm(records::MidiFilePreferencesArgs& args)
    : Form(kMidiFilePreferencesFormTable), args_(args) {}

const DialogTable& MidiFilePreferencesForm::Controls() { return kMidiFilePreferencesFormTable; }

void MidiFilePreferencesForm::Transfer(Direction direction) {
  TransferCheck(direction, 3200, args_.createMultipleStaves);
  TransferCheck(direction, 3201, args_.patchesFromText);
  // The choice passes through a local int and is stored on Get alone, so a Set leaves bassChoice
  // untouched.
  int choice = args_.bassChoice;
  TransferRadio(direction, kFirstBassChoice, choice);
  if (direction == Direction::Get) args_.bassChoice = choice;
}

}  // namespace qv::dlg
