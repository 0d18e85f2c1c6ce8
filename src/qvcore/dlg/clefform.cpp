/*
 * Edits one percentage, held as an unsigned number, in a field that takes digits only.
 */
#include "qvcore/dlg/clefform.h"

#include <memory>

#include "qvcore/dlg/digitsonlyvalidator.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kClefFormRows[] = {
    {3000, ControlKind::Edit, "Display size:"},
    {-1, ControlKind::Label, "%", "", kSameLine},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kClefFormTable{4003, "Clef", kClefFormRows};

}  // namespace

// The digits rule leaves no way to type a sign, which suits the unsigned transfer; it sets no
// upper limit here.
ClefForm::ClefForm(records::ClefArgs& args) : Form(kClefFormTable), args_(args) {
  SetValidator(3000, std::make_shared<DigitsOnlyValidator>());
}

const DialogTable& ClefForm::Controls() { return kClefFormTable; }

void ClefForm::Transfer(Direction direction) {
  TransferUnsigned(direction, 3000, args_.displaySize);
}

}  // namespace qv::dlg
