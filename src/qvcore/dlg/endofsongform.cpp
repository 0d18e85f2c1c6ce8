/*
 * Lays out the End of Song Marker dialog as a constant table and moves the caller's marker choice
 * and justify flag between record and controls through the base form's transfer passes.
 */
#include "qvcore/dlg/endofsongform.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kEndOfSongFormRows[] = {
    {3002, ControlKind::Radio, "Ignore", "Marker"},
    {3001, ControlKind::Radio, "End of Part", "Marker"},
    {3000, ControlKind::Radio, "End of Song", "Marker"},
    {3003, ControlKind::CheckBox, "Justify System"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kEndOfSongFormTable{4050, "End of Song Marker", kEndOfSongFormRows};

}  // namespace

EndOfSongForm::EndOfSongForm(records::EndOfSongArgs& args)
    : Form(kEndOfSongFormTable), args_(args) {}

const DialogTable& EndOfSongForm::Controls() { return kEndOfSongFormTable; }

void EndOfSongForm::Transfer(Direction direction) {
  // choice is a position within the radio group, not a control id.
  TransferRadio(direction, 3002, args_.choice);
  TransferCheck(direction, 3003, args_.justify);
}

}  // namespace qv::dlg
