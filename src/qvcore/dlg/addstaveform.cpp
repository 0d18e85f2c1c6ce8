#include "qvcore/dlg/addstaveform.h"

#include "qvcore/foundation/resourcestrings.h"

namespace qv::dlg {
namespace {

constexpr int kAddStaveTitle = 3697;
constexpr int kTitlesButton = 3709;
constexpr int kAddStaveTaken = 334;

constexpr ControlRow kAddStaveFormRows[] = {
    {kAddStaveTitle, ControlKind::Edit, "Stave &Title"},
    {kTitlesButton, ControlKind::Button, "Titles...", "", kSameLine},
    {3691, ControlKind::Radio, "Treble", "Clef Type"},
    {3692, ControlKind::Radio, "Bass", "Clef Type"},
    {3693, ControlKind::Radio, "Alto", "Clef Type"},
    {3694, ControlKind::Radio, "Tenor", "Clef Type"},
    {3710, ControlKind::Radio, "Drum", "Clef Type"},
    {32819, ControlKind::Radio, "Barbershop Treble", "Clef Type"},
    {32820, ControlKind::Radio, "Barbershop Bass", "Clef Type"},
    {3695, ControlKind::Edit, "&Above", "Buffer Space"},
    {3696, ControlKind::Edit, "&Below", "Buffer Space"},
    {3707, ControlKind::CheckBox, "Visible", "", kNewColumn},
    {3708, ControlKind::CheckBox, "Printable"},
    {3711, ControlKind::CheckBox, "Hide Clef"},
    {3712, ControlKind::CheckBox, "Hide Bar Lines"},
    {3698, ControlKind::CheckBox, "Join"},
    {3699, ControlKind::CheckBox, "Brace"},
    {3701, ControlKind::Radio, "Brace", "Brace Style"},
    {3702, ControlKind::Radio, "Bracket", "Brace Style"},
    {3700, ControlKind::CheckBox, "Selected"},
    {3703, ControlKind::ThreeState, "Select all notes on stave"},
    {-1, ControlKind::Label, "Notes", "Statistics"},
    {3704, ControlKind::Static, "0", "Statistics", kSameLine},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kAddStaveFormTable{4001, "Edit Stave", kAddStaveFormRows};

}  // namespace

AddStaveForm::AddStaveForm(data::AddStaveArgs& args, TitleTaken taken, EditTitles editTitles)
    : Form(kAddStaveFormTable),
      args_(args),
      taken_(std::move(taken)),
      editTitles_(std::move(editTitles)) {}

const DialogTable& AddStaveForm::Controls() { return kAddStaveFormTable; }

void AddStaveForm::Transfer(Direction direction) {
  TransferText(direction, kAddStaveTitle, args_.staveTitle);
  TransferRadio(direction, 3691, args_.clefTypeIndex);
  TransferCheck(direction, 3707, args_.visible);
  TransferCheck(direction, 3708, args_.printable);
  TransferCheck(direction, 3711, args_.hideClef);
  TransferCheck(direction, 3712, args_.hideLines);
  TransferCheck(direction, 3698, args_.join);
  TransferCheck(direction, 3699, args_.brace);
  TransferRadio(direction, 3701, args_.braceTypeIndex);
  TransferCheck(direction, 3700, args_.selected);
  TransferOptional(direction, 3703, args_.selectNotes);
  TransferInt(direction, 3695, args_.spaceAbove);
  TransferInt(direction, 3696, args_.spaceBelow);
  if (direction == Direction::Set) state_.SetText(3704, std::to_string(args_.notes));
}

std::optional<Refusal> AddStaveForm::CheckClose() {
  return CheckTitle(state_.Text(kAddStaveTitle), kAddStaveTitle,
                    "You must enter a title for this stave. Staves cannot be unnamed.",
                    kAddStaveTaken, taken_);
}

void AddStaveForm::OnControl(int id, ControlEvent event) {
  if (id == kTitlesButton && event == ControlEvent::Clicked && editTitles_)
    state_.SetText(kAddStaveTitle, editTitles_());
}

}  // namespace qv::dlg
