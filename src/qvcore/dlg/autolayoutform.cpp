/*
 * Binds a constant table of controls to the caller's record by id. Form takes the table on
 * construction, and Transfer is one list of bindings that serves both ways: the direction decides
 * whether the record fills the controls or the controls fill the record. An id changed in the
 * table must change in Transfer too.
 */
#include "qvcore/dlg/autolayoutform.h"

namespace qv::dlg {
namespace {

// The group text does more than title a box: RadioGroup ends a group where it changes, so 3002
// leads 3002 and 3003, and 3009 leads 3009 to 3011. Under one shared text the five radios would
// form a single group.
constexpr ControlRow kAutoLayoutFormRows[] = {
    {3018, ControlKind::CheckBox, "&Concatenate Tied Notes"},
    {3000, ControlKind::CheckBox, "Audio &Quantise", "Smart Quantising"},
    {3001, ControlKind::CheckBox, "&Visual Quantise", "Smart Quantising"},
    {3013, ControlKind::CheckBox, "A&utomatic", "Resolution"},
    {3012, ControlKind::ComboList, "", "Resolution"},
    {3002, ControlKind::Radio, "Prefer &Dotted Notes", "Note Splitting", kNewColumn},
    {3003, ControlKind::Radio, "Prefer &Tied Notes", "Note Splitting"},
    {3009, ControlKind::Radio, "&None", "Staccato Compensation"},
    {3010, ControlKind::Radio, "&Mild", "Staccato Compensation"},
    {3011, ControlKind::Radio, "&Heavy", "Staccato Compensation"},
    {3019, ControlKind::CheckBox, "Auto &Split Overlaps", "", kNewColumn},
    {3004, ControlKind::CheckBox, "Auto &Rests"},
    {3005, ControlKind::CheckBox, "Auto &Orientation"},
    {3006, ControlKind::CheckBox, "Auto Head &Flip"},
    {3007, ControlKind::CheckBox, "Auto &Accidentals"},
    {3008, ControlKind::CheckBox, "Auto &Beam"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kAutoLayoutFormTable{4002, "Auto Layout", kAutoLayoutFormRows};

}  // namespace

AutoLayoutForm::AutoLayoutForm(records::AutoLayoutArgs& args)
    : Form(kAutoLayoutFormTable), args_(args) {}

const DialogTable& AutoLayoutForm::Controls() { return kAutoLayoutFormTable; }

void AutoLayoutForm::Transfer(Direction direction) {
  TransferCheck(direction, 3018, args_.ConcatenateNotes);
  TransferCheck(direction, 3000, args_.AudioQuantise);
  TransferCheck(direction, 3001, args_.VisualQuantise);
  TransferCheck(direction, 3013, args_.AutoResolution);
  TransferRadio(direction, 3002, args_.DotsOrTiesIndex);
  // The id is that of the group's first button and the index counts from it, so 2 stands for 3011,
  // "Heavy".
  TransferRadio(direction, 3009, args_.StaccatoIndex);
  TransferCheck(direction, 3019, args_.AutoSplit);
  TransferCheck(direction, 3004, args_.AutoRest);
  TransferCheck(direction, 3005, args_.AutoOrient);
  TransferCheck(direction, 3006, args_.AutoFlip);
  TransferCheck(direction, 3007, args_.AutoAccident);
  TransferCheck(direction, 3008, args_.AutoBeam);
  TransferComboByText(direction, 3012, args_.resolutions);
  // Must follow the combo transfer, which brings the chosen text into the list's record; on the
  // way into the dialog the name stays as it was.
  if (direction == Direction::Get) args_.Resolution = args_.resolutions.selectionText;
}

}  // namespace qv::dlg
