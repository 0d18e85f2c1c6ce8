/*
 * Shows a warning text with a checkbox to silence it, and carries both between the controls and
 * the caller's WarningArgs. The form keeps only a reference, so the arguments must live as long as
 * it does.
 */
#include "qvcore/dlg/warningform.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kWarningFormRows[] = {
    {3832, ControlKind::Static, "Warning"},
    {3833, ControlKind::CheckBox, "Don't show me this message again"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kWarningFormTable{4071, "Quavermint Solo", kWarningFormRows};

}  // namespace

WarningForm::WarningForm(records::WarningArgs& args) : Form(kWarningFormTable), args_(args) {}

const DialogTable& WarningForm::Controls() { return kWarningFormTable; }

void WarningForm::Transfer(Direction direction) {
  TransferText(direction, 3832, args_.text);
  TransferCheck(direction, 3833, args_.dontShowAgain);
}

}  // namespace qv::dlg
