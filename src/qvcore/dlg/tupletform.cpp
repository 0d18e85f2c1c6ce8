#include "qvcore/dlg/tupletform.h"

#include <memory>

#include "qvcore/dlg/digitsonlyvalidator.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kTupletFormRows[] = {
    {3390, ControlKind::Edit, "No of Notes"},  {3391, ControlKind::Edit, "Span"},
    {32821, ControlKind::CheckBox, "Visible"}, {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kTupletFormTable{4072, "Tuplet", kTupletFormRows};

}  // namespace

TupletForm::TupletForm(TupletArgs& args) : Form(kTupletFormTable), args_(args) {
  SetValidator(3390, std::make_shared<DigitsOnlyValidator>());
  SetValidator(3391, std::make_shared<DigitsOnlyValidator>());
}

const DialogTable& TupletForm::Controls() { return kTupletFormTable; }

void TupletForm::Transfer(Direction direction) {
  TransferText(direction, 3390, args_.notes);
  TransferText(direction, 3391, args_.span);
  TransferCheck(direction, 32821, args_.visible);
}

}  // namespace qv::dlg
