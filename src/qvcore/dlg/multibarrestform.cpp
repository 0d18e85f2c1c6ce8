/*
 * Edits the one number of a multi-bar rest, moving it between an edit box and the caller's args.
 */
#include "qvcore/dlg/multibarrestform.h"

#include <memory>

#include "qvcore/dlg/digitsonlyvalidator.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kMultiBarRestFormRows[] = {
    {103, ControlKind::Label, "Number to show"},
    {3000, ControlKind::Edit},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kMultiBarRestFormTable{4070, "Multi-bar Rest", kMultiBarRestFormRows};

}  // namespace

MultiBarRestForm::MultiBarRestForm(records::MultiBarRestArgs& args)
    : Form(kMultiBarRestFormTable), args_(args) {
  // Attached in the constructor, so the check is in place before the first transfer. It must name
  // the same control id as the transfer below.
  SetValidator(3000, std::make_shared<DigitsOnlyValidator>());
}

const DialogTable& MultiBarRestForm::Controls() { return kMultiBarRestFormTable; }

void MultiBarRestForm::Transfer(Direction direction) {
  TransferInt(direction, 3000, args_.numberToShow);
}

}  // namespace qv::dlg
