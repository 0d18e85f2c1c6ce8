#include "qvcore/dlg/choosetrackform.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kRows[] = {
    {3230, ControlKind::ComboList, "Track"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kTable{4006, "Select Track", kRows};

}  // namespace

ChooseTrackForm::ChooseTrackForm(ChooseTrackArgs& args) : Form(kTable), args_(args) {}

const DialogTable& ChooseTrackForm::Controls() { return kTable; }

void ChooseTrackForm::Transfer(Direction direction) {
  TransferCombo(direction, 3230, args_.tracks);
}

}  // namespace qv::dlg
