/*
 * Describes the System Exclusive dialog as a constant table and moves three values, position,
 * message and track, between its controls and the caller's record. The record is held by
 * reference, so it must outlive the form.
 */
#include "qvcore/dlg/sysexform.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kSysExFormRows[] = {
    {3216, ControlKind::Label, "Beat"},
    {3217, ControlKind::Edit, "", "", kSameLine},
    {3210, ControlKind::Edit, "Message"},
    {3219, ControlKind::ComboList, "Track"},
    {3213, ControlKind::Button, "Checksum"},
    {3211, ControlKind::Button, "Save", "", kSameLine},
    {3212, ControlKind::Button, "Load", "", kSameLine},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kSysExFormTable{4042, "System Exclusive", kSysExFormRows};

}  // namespace

SysExForm::SysExForm(records::SysExArgs& args) : Form(kSysExFormTable), args_(args) {}

const DialogTable& SysExForm::Controls() { return kSysExFormTable; }

// The numbers must match the ids in kSysExFormRows.
void SysExForm::Transfer(Direction direction) {
  TransferText(direction, 3217, args_.position);
  TransferText(direction, 3210, args_.message);
  TransferCombo(direction, 3219, args_.tracks);
}

}  // namespace qv::dlg
