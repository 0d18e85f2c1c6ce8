/*
 * Lays out the pitch-wheel dialog as a table of rows and moves four values between its controls
 * and the caller's arguments, which are held by reference and must outlive the form.
 */
#include "qvcore/dlg/pitchwheelform.h"

#include "qvcore/dlg/valueranges.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kPitchWheelFormRows[] = {
    {3865, ControlKind::Label, "Beat"},      {3866, ControlKind::Edit, "", "", kSameLine},
    {3860, ControlKind::Edit, "Data 1"},     {3861, ControlKind::Edit, "Data 2"},
    {3862, ControlKind::ComboList, "Track"}, {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kPitchWheelFormTable{4034, "Pitch Wheel", kPitchWheelFormRows};

}  // namespace

PitchWheelForm::PitchWheelForm(records::PitchWheelArgs& args)
    : Form(kPitchWheelFormTable), args_(args) {
  // Both data bytes are checked in the number base the caller wrote them in, so typed and shown
  // digits mean the same.
  SetValidator(3860, DataByteInBase(args.numberBase));
  SetValidator(3861, DataByteInBase(args.numberBase));
}

const DialogTable& PitchWheelForm::Controls() { return kPitchWheelFormTable; }

void PitchWheelForm::Transfer(Direction direction) {
  TransferText(direction, 3866, args_.position);
  TransferText(direction, 3860, args_.data1);
  TransferText(direction, 3861, args_.data2);
  TransferCombo(direction, 3862, args_.tracks);
}

}  // namespace qv::dlg
