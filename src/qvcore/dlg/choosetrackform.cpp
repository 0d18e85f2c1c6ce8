/*
 * Offers the record's track list in a single drop-down and brings the choice back through
 * Transfer.
 */
#include "qvcore/dlg/choosetrackform.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kChooseTrackFormRows[] = {
    {3230, ControlKind::ComboList, "Track"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kChooseTrackFormTable{4006, "Select Track", kChooseTrackFormRows};

}  // namespace

ChooseTrackForm::ChooseTrackForm(records::ChooseTrackArgs& args)
    : Form(kChooseTrackFormTable), args_(args) {}

const DialogTable& ChooseTrackForm::Controls() { return kChooseTrackFormTable; }

// Runs in both directions, so the list's id here has to match its row in the table.
void ChooseTrackForm::Transfer(Direction direction) {
  TransferCombo(direction, 3230, args_.tracks);
}

}  // namespace qv::dlg
