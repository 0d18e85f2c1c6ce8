#include "qvcore/dlg/multibarrestform.h"

#include <memory>

#include "qvcore/dlg/digitsonlyvalidator.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kRows[] = {
    {103, ControlKind::Label, "Number to show"},
    {3000, ControlKind::Edit},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kTable{4070, "Multi-bar Rest", kRows};

}  // namespace

MultiBarRestForm::MultiBarRestForm(MultiBarRestArgs& args) : Form(kTable), args_(args) {
  SetValidator(3000, std::make_shared<DigitsOnlyValidator>());
}

const DialogTable& MultiBarRestForm::Controls() { return kTable; }

void MultiBarRestForm::Transfer(Direction direction) {
  TransferInt(direction, 3000, args_.numberToShow);
}

}  // namespace qv::dlg
