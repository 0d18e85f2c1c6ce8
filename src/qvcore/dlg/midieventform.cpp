/*
 * Shows one controller event for editing and copies its position, value, track and controller
 * between the controls and the caller's args, the same four transfers serving both directions.
 */
#include "qvcore/dlg/midieventform.h"

#include "qvcore/dlg/valueranges.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kMidiEventFormRows[] = {
    {3192, ControlKind::Label, "Beat"},
    {3196, ControlKind::Edit, "", "", kSameLine},
    {3195, ControlKind::Label, "Track"},
    {3193, ControlKind::ComboList, "", "", kSameLine},
    {3190, ControlKind::ComboList, "Event", "Controller"},
    {3191, ControlKind::Edit, "Value", "Controller"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kMidiEventFormTable{4021, "MIDI Event", kMidiEventFormRows};

}  // namespace

MidiEventForm::MidiEventForm(records::MidiEventArgs& args)
    : Form(kMidiEventFormTable), args_(args) {
  // The number base is read once, here, so args.numberBase must be set before the form is built; a
  // later change does not reach the validator.
  SetValidator(3191, DataByteInBase(args.numberBase));
}

const DialogTable& MidiEventForm::Controls() { return kMidiEventFormTable; }

void MidiEventForm::Transfer(Direction direction) {
  TransferText(direction, 3196, args_.position);
  TransferText(direction, 3191, args_.value);
  TransferCombo(direction, 3193, args_.tracks);
  TransferCombo(direction, 3190, args_.events);
}

}  // namespace qv::dlg
