#include "qvcore/dlg/markerform.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kRows[] = {
    {3083, ControlKind::Edit, "Beat"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kTable{4054, "Marker Position", kRows};

}  // namespace

MarkerForm::MarkerForm(MarkerArgs& args) : Form(kTable), args_(args) {}

const DialogTable& MarkerForm::Controls() { return kTable; }

void MarkerForm::Transfer(Direction direction) { TransferText(direction, 3083, args_.beat); }

}  // namespace qv::dlg
