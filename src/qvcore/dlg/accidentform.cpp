/*
 * Describes the accidental dialog as a table of rows and moves offset, check box and units text
 * between those rows and AccidentArgs, which must outlive the form.
 */
#include "qvcore/dlg/accidentform.h"

#include <memory>

#include "qvcore/dlg/doublerangevalidator.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kAccidentFormRows[] = {
    {3140, ControlKind::Edit, "&Offset"},
    {3141, ControlKind::Static, "Units", "", kSameLine},
    {3142, ControlKind::CheckBox, "&Show Accidental"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kAccidentFormTable{4045, "Edit Accidental", kAccidentFormRows};

}  // namespace

AccidentForm::AccidentForm(records::AccidentArgs& args) : Form(kAccidentFormTable), args_(args) {}

const DialogTable& AccidentForm::Controls() { return kAccidentFormTable; }

void AccidentForm::Transfer(Direction direction) {
  TransferDouble(direction, 3140, args_.offset);
  TransferCheck(direction, 3142, args_.showAccidental);
  TransferText(direction, 3141, args_.units);
  // Limits the offset to between -100 and 100. Transfer sets this validator in either direction,
  // so it is made anew each time.
  SetValidator(3140, std::make_shared<DoubleRangeValidator>(-100.0, 100.0));
}

}  // namespace qv::dlg
