#include "qvcore/dlg/compressform.h"

#include "qvcore/dlg/digitsonlyvalidator.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kCompressFormRows[] = {
    {3380, ControlKind::Edit, "Beat %"},
    {3381, ControlKind::Edit, "Pitch %"},
    {3382, ControlKind::CheckBox, "Adjust Start Beat"},
    {3383, ControlKind::CheckBox, "Adjust Length"},
    {3384, ControlKind::CheckBox, "Adjust Pitch"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kCompressFormTable{4011, "Compress/Expand", kCompressFormRows};

}  // namespace

CompressForm::CompressForm(data::CompressArgs& args) : Form(kCompressFormTable), args_(args) {
  // Digits only; a text that is no number, or too large, is refused on OK.
  for (const int id : {3380, 3381}) SetValidator(id, MakeDigitsWithinIntValidator());
}

const DialogTable& CompressForm::Controls() { return kCompressFormTable; }

void CompressForm::Transfer(Direction direction) {
  TransferInt(direction, 3380, args_.beatPercent);
  TransferInt(direction, 3381, args_.pitchPercent);
  TransferCheck(direction, 3382, args_.adjustStartBeat);
  TransferCheck(direction, 3383, args_.adjustLength);
  TransferCheck(direction, 3384, args_.adjustPitch);
}

}  // namespace qv::dlg
