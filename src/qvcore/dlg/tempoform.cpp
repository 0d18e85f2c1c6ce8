/*
 * Lays out the Edit Tempo dialog and exchanges position text and tempo number with the caller's
 * record, which must outlive the form.
 */
#include "qvcore/dlg/tempoform.h"

#include "qvcore/dlg/valueranges.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kTempoFormRows[] = {
    {3062, ControlKind::Label, "Beat"},  {3063, ControlKind::Edit, "", "", kSameLine},
    {3065, ControlKind::Label, "Tempo"}, {3066, ControlKind::Edit, "", "", kSameLine},
    {1, ControlKind::Button, "OK"},      {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kTempoFormTable{4065, "Edit Tempo", kTempoFormRows};

}  // namespace

TempoForm::TempoForm(records::TempoArgs& args) : Form(kTempoFormTable), args_(args) {
  // TempoEditor stores the number it gets back without clamping it, so the limits given here are
  // what bounds a typed tempo.
  SetValidator(3066, NumberInRange(valuerange::kTempo));
}

const DialogTable& TempoForm::Controls() { return kTempoFormTable; }

void TempoForm::Transfer(Direction direction) {
  TransferText(direction, 3063, args_.position);
  TransferInt(direction, 3066, args_.tempo);
}

}  // namespace qv::dlg
