#include "qvcore/dlg/customspaceform.h"

#include <memory>

#include "qvcore/dlg/digitsonlyvalidator.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kCustomSpaceFormRows[] = {
    {3055, ControlKind::Label, "Factor"},
    {3056, ControlKind::Edit, "", "", kSameLine},
    {3051, ControlKind::Label, "Bar"},
    {3052, ControlKind::Edit, "", "", kSameLine},
    {3057, ControlKind::CheckBox, "Relative to global width"},
    {1018, ControlKind::Radio, "To end of bar", "Applies to"},
    {1019, ControlKind::Radio, "To end of line", "Applies to"},
    {1020, ControlKind::Radio, "To end of score", "Applies to"},
    {-1, ControlKind::Label, "Stave"},
    {1009, ControlKind::ComboList},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kCustomSpaceFormTable{4005, "Custom Space", kCustomSpaceFormRows};

}  // namespace

CustomSpaceForm::CustomSpaceForm(CustomSpaceArgs& args) : Form(kCustomSpaceFormTable), args_(args) {
  SetValidator(3056, std::make_shared<DigitsOnlyValidator>());
  SetValidator(3052, std::make_shared<DigitsOnlyValidator>());
}

const DialogTable& CustomSpaceForm::Controls() { return kCustomSpaceFormTable; }

void CustomSpaceForm::Transfer(Direction direction) {
  TransferInt(direction, 3056, args_.factor);
  TransferText(direction, 3052, args_.position);
  TransferCheck(direction, 3057, args_.relative);
  TransferRadio(direction, 1018, args_.appliesTo);
  TransferCombo(direction, 1009, args_.staves);
}

}  // namespace qv::dlg
