/*
 * Moves the bars and beats of a shift between the dialog and the caller's record, which is held by
 * reference and must outlive the form.
 */
#include "qvcore/dlg/shiftform.h"

#include <memory>

#include "qvcore/dlg/rangevalidator.h"

namespace qv::dlg {
namespace {

// Used with both signs, so a shift may go either way: -1000 and 1000 are the outermost values
// given to the validators.
constexpr int kShiftLimit = 1000;

constexpr ControlRow kShiftFormRows[] = {
    {3350, ControlKind::Edit, "Bars"},
    {3351, ControlKind::Edit, "Beats"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kShiftFormTable{4040, "Shift", kShiftFormRows};

}  // namespace

ShiftForm::ShiftForm(records::ShiftArgs& args) : Form(kShiftFormTable), args_(args) {
  for (const int id : {3350, 3351})
    SetValidator(id, std::make_shared<RangeValidator>(-kShiftLimit, kShiftLimit));
}

const DialogTable& ShiftForm::Controls() { return kShiftFormTable; }

void ShiftForm::Transfer(Direction direction) {
  TransferInt(direction, 3350, args_.bars);
  TransferInt(direction, 3351, args_.beats);
}

}  // namespace qv::dlg
