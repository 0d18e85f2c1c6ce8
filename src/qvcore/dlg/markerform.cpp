/*
 * Carries the marker position as plain text between its edit and a records::MarkerArgs held by
 * reference, which must outlive the form; the form itself does not parse the text.
 */
#include "qvcore/dlg/markerform.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kMarkerFormRows[] = {
    {3083, ControlKind::Edit, "Beat"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kMarkerFormTable{4054, "Marker Position", kMarkerFormRows};

}  // namespace

MarkerForm::MarkerForm(records::MarkerArgs& args) : Form(kMarkerFormTable), args_(args) {}

const DialogTable& MarkerForm::Controls() { return kMarkerFormTable; }

void MarkerForm::Transfer(Direction direction) { TransferText(direction, 3083, args_.beat); }

}  // namespace qv::dlg
