/*
 * Lays out the Time Signature dialog and exchanges two whole numbers with the caller's record,
 * which is held by reference and must outlive the form.
 */
#include "qvcore/dlg/timesigform.h"

#include <memory>

#include "qvcore/dlg/digitsonlyvalidator.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kTimeSigFormRows[] = {
    {3580, ControlKind::Edit, "Numerator"},
    {3581, ControlKind::Edit, "Denominator"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kTimeSigFormTable{4066, "Time Signature", kTimeSigFormRows};

}  // namespace

TimeSigForm::TimeSigForm(records::TimeSigArgs& args) : Form(kTimeSigFormTable), args_(args) {
  // No range is given to these validators; TimeSigEditor clamps both numbers to 1..32 after the
  // dialog closes.
  SetValidator(3580, std::make_shared<DigitsOnlyValidator>());
  SetValidator(3581, std::make_shared<DigitsOnlyValidator>());
}

const DialogTable& TimeSigForm::Controls() { return kTimeSigFormTable; }

void TimeSigForm::Transfer(Direction direction) {
  TransferInt(direction, 3580, args_.numerator);
  TransferInt(direction, 3581, args_.denominator);
}

}  // namespace qv::dlg
