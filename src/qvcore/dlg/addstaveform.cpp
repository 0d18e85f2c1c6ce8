/*
 * Describes the stave dialog as a table of rows, moves its values to and from AddStaveArgs and
 * checks them before closing. Transfer ties each field to its row by control id. CheckClose reads
 * the texts as they stand in the controls, not the arguments, and returns the first refusal it
 * finds. The caller supplies the test for taken titles, the titles editor and the limit on buffer
 * space.
 */
#include "qvcore/dlg/addstaveform.h"

#include <fmt/format.h>

#include <algorithm>

#include "qvcore/foundation/resourcestrings.h"

namespace qv::dlg {
namespace {

constexpr int kAddStaveTitle = 3697;
constexpr int kTitlesButton = 3709;
constexpr int kAddStaveTaken = 334;
constexpr int kSpaceAbove = 3695;
constexpr int kSpaceBelow = 3696;

// The ids of the clef group do not run on: 3694 is followed by 3710, and 3695 is a buffer space
// field. A clef's index therefore cannot be had by subtracting 3691 from its id.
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
    {kSpaceAbove, ControlKind::Edit, "&Above", "Buffer Space"},
    {kSpaceBelow, ControlKind::Edit, "&Below", "Buffer Space"},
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

// A negative limit becomes 0, which leaves 0 above and 0 below as the only numbers accepted.
AddStaveForm::AddStaveForm(records::AddStaveArgs& args, TitleTaken taken, EditTitles editTitles,
                           int mostBufferSpace)
    : Form(kAddStaveFormTable),
      args_(args),
      taken_(std::move(taken)),
      editTitles_(std::move(editTitles)),
      mostBufferSpace_(std::max(mostBufferSpace, 0)) {}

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
  TransferInt(direction, kSpaceAbove, args_.spaceAbove);
  TransferInt(direction, kSpaceBelow, args_.spaceBelow);
  // The note count is for display only, so it is written to the control and never read back.
  if (direction == Direction::Set) state_.SetText(3704, std::to_string(args_.notes));
}

// The title is checked first, so a bad buffer space is reported only once the title passes.
std::optional<Refusal> AddStaveForm::CheckClose() {
  if (auto refusal = CheckTitle(state_.Text(kAddStaveTitle), kAddStaveTitle,
                                "You must enter a title for this stave. Staves cannot be unnamed.",
                                kAddStaveTaken, taken_)) {
    return refusal;
  }
  return CheckBufferSpace();
}

// A text that is no number is left to the number check that follows.
std::optional<Refusal> AddStaveForm::CheckBufferSpace() const {
  const std::optional<long long> above = ReadWholeNumber(state_.Text(kSpaceAbove));
  const std::optional<long long> below = ReadWholeNumber(state_.Text(kSpaceBelow));
  // An empty optional, from a text that is no number, counts as not outside.
  const auto outside = [this](std::optional<long long> space) {
    return space && (*space < 0 || *space > mostBufferSpace_);
  };
  int focus = 0;
  // A bad value above takes the focus first; a sum that is too large puts it on the field below.
  // With a limit of 100, 60 and 50 are each allowed but make 110, so the focus goes below. The sum
  // is reached only when both values are within the limit, so it cannot overflow.
  if (outside(above)) {
    focus = kSpaceAbove;
  } else if (outside(below) || (above && below && *above + *below > mostBufferSpace_)) {
    focus = kSpaceBelow;
  }
  // Zero stands for no refusal, as neither buffer field has that id.
  if (focus == 0) return std::nullopt;
  return Refusal{{fmt::format("Buffer space must be between 0 and {}, above and below together, "
                              "for the stave to fit on the page.",
                              mostBufferSpace_)},
                 true,
                 focus};
}

void AddStaveForm::OnControl(int id, ControlEvent event) {
  // The editor callback may be empty, and calling an empty std::function would throw. Its result
  // replaces the text in the title control only; the arguments stay as they are until a transfer.
  if (id == kTitlesButton && event == ControlEvent::Clicked && editTitles_)
    state_.SetText(kAddStaveTitle, editTitles_());
}

}  // namespace qv::dlg
