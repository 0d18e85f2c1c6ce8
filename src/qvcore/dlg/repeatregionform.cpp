/*
 * Describes the dialog's controls and moves the chosen radio between the dialog and the caller's
 * record, which is held by reference and must outlive the form.
 */
#include "qvcore/dlg/repeatregionform.h"

namespace qv::dlg {
namespace {

// The order of the radios gives the stored choice: "None" is 0 and "1" to "4" are 1 to 4.
constexpr ControlRow kRepeatRegionFormRows[] = {
    {3100, ControlKind::Radio, "None", "Number"}, {3101, ControlKind::Radio, "1", "Number"},
    {3102, ControlKind::Radio, "2", "Number"},    {3103, ControlKind::Radio, "3", "Number"},
    {3104, ControlKind::Radio, "4", "Number"},    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kRepeatRegionFormTable{4063, "Repeat Region", kRepeatRegionFormRows};

}  // namespace

RepeatRegionForm::RepeatRegionForm(records::RepeatRegionArgs& args)
    : Form(kRepeatRegionFormTable), args_(args) {}

const DialogTable& RepeatRegionForm::Controls() { return kRepeatRegionFormTable; }

void RepeatRegionForm::Transfer(Direction direction) {
  TransferRadio(direction, 3100, args_.numberChoice);
}

}  // namespace qv::dlg
