/*
 * Serves two dialogs with one class: the kind picks the control table and the matching ids, and
 * from then on validation and transfer run the same for both.
 */
#include "qvcore/dlg/regionform.h"

#include <memory>

#include "qvcore/dlg/positionvalidator.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kInsertRows[] = {
    {3360, ControlKind::Edit, "Bars"},
    {3362, ControlKind::Radio, "Current Stave", "Staves"},
    {3363, ControlKind::Radio, "All Staves", "Staves"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kInsertTable{4019, "Insert", kInsertRows};

// The same layout as the insert rows with ids of its own, so a change to one table usually belongs
// in the other.
constexpr ControlRow kDeleteRows[] = {
    {3370, ControlKind::Edit, "Bars"},
    {3372, ControlKind::Radio, "Current Stave", "Staves"},
    {3373, ControlKind::Radio, "All Staves", "Staves"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kDeleteTable{4013, "Delete", kDeleteRows};

}  // namespace

// The ids stored here must match the table chosen by Controls, which is static and so can be
// called before the members exist.
RegionForm::RegionForm(records::RegionArgs& args, Kind kind)
    : Form(Controls(kind)),
      args_(args),
      bars_(kind == Kind::Insert ? 3360 : 3370),
      currentStave_(kind == Kind::Insert ? 3362 : 3372) {
  SetValidator(bars_, std::make_shared<PositionValidator>("Bars"));
}

const DialogTable& RegionForm::Controls(Kind kind) {
  return kind == Kind::Insert ? kInsertTable : kDeleteTable;
}

void RegionForm::Transfer(Direction direction) {
  TransferText(direction, bars_, args_.bars);
  // The first radio's id stands for the pair: 3362 for Insert, 3372 for Delete.
  TransferRadio(direction, currentStave_, args_.staves);
}

}  // namespace qv::dlg
