/*
 * Binds three controls to the caller's TupletArgs, with a range validator on both number fields.
 * The arguments are held by reference, so they must outlive the form.
 */
#include "qvcore/dlg/tupletform.h"

#include "qvcore/dlg/valueranges.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kTupletFormRows[] = {
    {3390, ControlKind::Edit, "No of Notes"},  {3391, ControlKind::Edit, "Span"},
    {32821, ControlKind::CheckBox, "Visible"}, {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kTupletFormTable{4072, "Tuplet", kTupletFormRows};

}  // namespace

TupletForm::TupletForm(records::TupletArgs& args) : Form(kTupletFormTable), args_(args) {
  SetValidator(3390, NumberInRange(valuerange::kTupletCount));
  // The span shares the count's range of 1 to 65535: 0 and 65536 are both refused.
  SetValidator(3391, NumberInRange(valuerange::kTupletCount));
}

const DialogTable& TupletForm::Controls() { return kTupletFormTable; }

void TupletForm::Transfer(Direction direction) {
  TransferText(direction, 3390, args_.notes);
  TransferText(direction, 3391, args_.span);
  TransferCheck(direction, 32821, args_.visible);
}

}  // namespace qv::dlg
