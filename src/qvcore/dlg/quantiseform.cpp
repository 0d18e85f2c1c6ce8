/*
 * Lays out the quantise dialog and moves the grid value, the position switch and the note length
 * mode between its controls and the caller's arguments, held by reference.
 */
#include "qvcore/dlg/quantiseform.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kQuantiseFormRows[] = {
    {3420, ControlKind::ComboEdit, "Quantise value"},
    {3421, ControlKind::CheckBox, "Adjust note position"},
    {3425, ControlKind::Radio, "Leave alone", "Note Lengths"},
    {3426, ControlKind::Radio, "Round to nearest note", "Note Lengths"},
    {3427, ControlKind::Radio, "Use quantise value", "Note Lengths"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kQuantiseFormTable{4035, "Quantise", kQuantiseFormRows};

}  // namespace

QuantiseForm::QuantiseForm(records::QuantiseArgs& args) : Form(kQuantiseFormTable), args_(args) {}

const DialogTable& QuantiseForm::Controls() { return kQuantiseFormTable; }

void QuantiseForm::Transfer(Direction direction) {
  // The combo can be typed into, so its text is transferred and not an index into its list.
  TransferComboByText(direction, 3420, args_.quantiseValue);
  TransferCheck(direction, 3421, args_.adjustNotePosition);
  // One number stands for the three length radios, 3425 to 3427, passed by the first id.
  TransferRadio(direction, 3425, args_.noteLengthMode);
}

}  // namespace qv::dlg
