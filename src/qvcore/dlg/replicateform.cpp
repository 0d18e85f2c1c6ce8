#include "qvcore/dlg/replicateform.h"

#include "qvcore/dlg/digitsonlyvalidator.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kReplicateFormRows[] = {
    {3340, ControlKind::Edit, "Bars"},  {3341, ControlKind::Edit, "Beats"},
    {3342, ControlKind::Edit, "Count"}, {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kReplicateFormTable{4036, "Replicate", kReplicateFormRows};

}  // namespace

ReplicateForm::ReplicateForm(records::ReplicateArgs& args)
    : Form(kReplicateFormTable), args_(args) {
  // Digits only; a text that is no number, or too large, is refused on OK.
  for (const int id : {3340, 3341, 3342}) SetValidator(id, MakeDigitsWithinIntValidator());
}

const DialogTable& ReplicateForm::Controls() { return kReplicateFormTable; }

void ReplicateForm::Transfer(Direction direction) {
  TransferInt(direction, 3340, args_.bars);
  TransferInt(direction, 3341, args_.beats);
  TransferInt(direction, 3342, args_.count);
}

}  // namespace qv::dlg
