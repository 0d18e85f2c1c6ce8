#include "qvcore/dlg/repeatregionform.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kRows[] = {
    {3100, ControlKind::Radio, "None", "Number"}, {3101, ControlKind::Radio, "1", "Number"},
    {3102, ControlKind::Radio, "2", "Number"},    {3103, ControlKind::Radio, "3", "Number"},
    {3104, ControlKind::Radio, "4", "Number"},    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kTable{4063, "Repeat Region", kRows};

}  // namespace

RepeatRegionForm::RepeatRegionForm(RepeatRegionArgs& args) : Form(kTable), args_(args) {}

const DialogTable& RepeatRegionForm::Controls() { return kTable; }

void RepeatRegionForm::Transfer(Direction direction) {
  TransferRadio(direction, 3100, args_.numberChoice);
}

}  // namespace qv::dlg
