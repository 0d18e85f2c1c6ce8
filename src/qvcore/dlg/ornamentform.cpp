/*
 * Edits an ornament's stave, track and X offset, copying them between the controls and the
 * caller's args. The unit text travels with them so that the offset can be read in its unit.
 */
#include "qvcore/dlg/ornamentform.h"

#include <memory>

#include "qvcore/dlg/doublerangevalidator.h"

namespace qv::dlg {
namespace {

constexpr int kOrnamentXOffset = 3841;

constexpr ControlRow kOrnamentFormRows[] = {
    {3133, ControlKind::ComboList, "Stave"},
    {3132, ControlKind::ComboList, "Track"},
    {kOrnamentXOffset, ControlKind::Edit, "&X Offset"},
    {1009, ControlKind::Static, "Units", "", kSameLine},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kOrnamentFormTable{4047, "Edit Ornament", kOrnamentFormRows};

}  // namespace

OrnamentForm::OrnamentForm(records::OrnamentArgs& args) : Form(kOrnamentFormTable), args_(args) {}

const DialogTable& OrnamentForm::Controls() { return kOrnamentFormTable; }

void OrnamentForm::Transfer(Direction direction) {
  TransferCombo(direction, 3133, args_.staves);
  TransferCombo(direction, 3132, args_.tracks);
  TransferText(direction, kOrnamentXOffset, args_.xOffset);
  TransferText(direction, 1009, args_.units);
  // Attached on Set, once the offset text has been put in. A further Set attaches a fresh
  // validator, while a Get keeps the one in place.
  if (direction == Direction::Set)
    SetValidator(kOrnamentXOffset, std::make_shared<DoubleRangeValidator>(-100.0, 100.0));
}

}  // namespace qv::dlg
