/*
 * Lays out the Edit Guitar Tab dialog and copies its values between the controls and the caller's
 * record, which the form refers to and does not own. The font button has a row but no transfer, so
 * the font is not part of this exchange.
 */
#include "qvcore/dlg/tabform.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kTabFormRows[] = {
    {3038, ControlKind::SortedList, "&Track"},   {3030, ControlKind::SortedList, "Guitar Tab"},
    {3036, ControlKind::Edit, "&Beat"},          {3031, ControlKind::Edit, "&Position"},
    {3040, ControlKind::CheckBox, "Show &name"}, {3039, ControlKind::CheckBox, "Show &matrix"},
    {3032, ControlKind::Button, "&Font..."},     {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kTabFormTable{4064, "Edit Guitar Tab", kTabFormRows};

}  // namespace

TabForm::TabForm(records::TabArgs& args) : Form(kTabFormTable), args_(args) {}

const DialogTable& TabForm::Controls() { return kTabFormTable; }

// The beat travels as text, the position as a whole number.
void TabForm::Transfer(Direction direction) {
  TransferCombo(direction, 3038, args_.tracks);
  TransferCombo(direction, 3030, args_.tabNames);
  TransferText(direction, 3036, args_.beat);
  TransferInt(direction, 3031, args_.position);
  TransferCheck(direction, 3040, args_.showName);
  TransferCheck(direction, 3039, args_.showMatrix);
}

}  // namespace qv::dlg
