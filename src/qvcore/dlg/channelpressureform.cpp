/*
 * Shows a channel-pressure record as two edits and a track list, bound by id in Transfer. Position
 * and pressure travel as text, so turning them into a tick and a byte is left to the record's
 * user.
 */
#include "qvcore/dlg/channelpressureform.h"

#include "qvcore/dlg/valueranges.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kChannelPressureFormRows[] = {
    {3853, ControlKind::Label, "Beat"},
    {3851, ControlKind::Edit, "", "", kSameLine},
    {3850, ControlKind::Edit, "Pressure"},
    {3854, ControlKind::Label, "Track"},
    {3856, ControlKind::ComboList, "", "", kSameLine},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kChannelPressureFormTable{4010, "Channel Pressure", kChannelPressureFormRows};

}  // namespace

ChannelPressureForm::ChannelPressureForm(records::ChannelPressureArgs& args)
    : Form(kChannelPressureFormTable), args_(args) {
  // The pressure is typed in the number base the record carries, so the validator is built from
  // that base, once, when the form is made.
  SetValidator(3850, DataByteInBase(args.numberBase));
}

const DialogTable& ChannelPressureForm::Controls() { return kChannelPressureFormTable; }

void ChannelPressureForm::Transfer(Direction direction) {
  TransferText(direction, 3851, args_.position);
  TransferText(direction, 3850, args_.pressure);
  TransferCombo(direction, 3856, args_.tracks);
}

}  // namespace qv::dlg
