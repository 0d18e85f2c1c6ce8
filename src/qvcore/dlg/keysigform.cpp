/*
 * Ties two combo lists and an offset edit to a records::KeySigArgs, held by reference, which must
 * outlive the form. The ids in the table and in the transfer must agree, as they link a row to its
 * field.
 */
#include "qvcore/dlg/keysigform.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kKeySigFormRows[] = {
    {1008, ControlKind::ComboList, "&Key Signature"},
    {1009, ControlKind::ComboList, "&Stave"},
    {3840, ControlKind::Edit, "&Play Start Offset"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kKeySigFormTable{5000, "Edit Key Signature", kKeySigFormRows};

}  // namespace

KeySigForm::KeySigForm(records::KeySigArgs& args) : Form(kKeySigFormTable), args_(args) {}

const DialogTable& KeySigForm::Controls() { return kKeySigFormTable; }

void KeySigForm::Transfer(Direction direction) {
  TransferCombo(direction, 1008, args_.keys);
  TransferCombo(direction, 1009, args_.staves);
  TransferInt(direction, 3840, args_.playStartOffset);
}

}  // namespace qv::dlg
