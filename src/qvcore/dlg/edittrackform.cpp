/*
 * Fills the dialog from args_ and reads it back, keeps the patch edit and the instrument list in
 * step, and checks the entries at OK. List positions count from 0 while the patch text counts from
 * base_, so base_ is added on the way from list to text and subtracted on the way back. CheckClose
 * asks for the title first and then for the number ranges, and returns the first refusal it meets.
 */
#include "qvcore/dlg/edittrackform.h"

#include <fmt/format.h>

#include "qvcore/dlg/valueranges.h"

namespace qv::dlg {
namespace {

constexpr int kTrackTitle = 3530;
constexpr int kInstruments = 3531;
constexpr int kTrackChannel = 3536;
constexpr int kPatch = 3537;
constexpr int kTrackPitchOffset = 3538;
constexpr int kTrackVelocity = 3539;
constexpr int kTrackTaken = 343;
// Patches taken from 0 run to 127, which are also the positions PatchEditLeft may select in the
// instrument list.
constexpr int kPatchCount = 128;

constexpr ControlRow kEditTrackFormRows[] = {
    {kTrackTitle, ControlKind::Edit, "Track Title"},
    {kInstruments, ControlKind::ComboList, "Inst. Name"},
    {kTrackChannel, ControlKind::Edit, "Channel"},
    {kPatch, ControlKind::Edit, "Patch"},
    {kTrackPitchOffset, ControlKind::Edit, "Pitch offset"},
    {kTrackVelocity, ControlKind::Edit, "Velocity"},
    {-1, ControlKind::Label, "Colour"},
    {EditTrackForm::kColourSwatch, ControlKind::Colour, "", "", kSameLine},
    {EditTrackForm::kColourButton, ControlKind::Button, "Color...", "", kSameLine},
    {3532, ControlKind::CheckBox, "Visible", "", kNewColumn},
    {3533, ControlKind::CheckBox, "Editable"},
    {3534, ControlKind::CheckBox, "Printable"},
    {3535, ControlKind::CheckBox, "Selected"},
    {3542, ControlKind::ThreeState, "Select all notes on track"},
    {-1, ControlKind::Label, "Notes", "Statistics"},
    {3545, ControlKind::Static, "0", "Statistics", kSameLine},
    {-1, ControlKind::Label, "Beams", "Statistics"},
    {3546, ControlKind::Static, "0", "Statistics", kSameLine},
    {-1, ControlKind::Label, "Ties", "Statistics"},
    {3547, ControlKind::Static, "0", "Statistics", kSameLine},
    {-1, ControlKind::Label, "Slurs", "Statistics"},
    {3548, ControlKind::Static, "0", "Statistics", kSameLine},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kEditTrackFormTable{4049, "Edit Track", kEditTrackFormRows};

}  // namespace

// The initialiser of ranges_ reads base_, so base_ must stay declared before ranges_ in the class.
// base_ belongs to patches alone; the channel's base goes into its range and is not kept. The
// record is held by reference and must outlive the form.
EditTrackForm::EditTrackForm(records::EditTrackArgs& args, TitleTaken taken, bool oneBasedPatches,
                             bool oneBasedChannels)
    : Form(kEditTrackFormTable),
      args_(args),
      taken_(std::move(taken)),
      base_(oneBasedPatches ? 1 : 0),
      ranges_{{{kTrackChannel, valuerange::Channel(oneBasedChannels ? 1 : 0)},
               {kPatch, valuerange::Patch(base_)},
               {kTrackPitchOffset, valuerange::kPitchOffset},
               {kTrackVelocity, valuerange::kMidiData}}} {}

const DialogTable& EditTrackForm::Controls() { return kEditTrackFormTable; }

void EditTrackForm::Transfer(Direction direction) {
  TransferText(direction, kTrackTitle, args_.title);
  TransferCombo(direction, kInstruments, args_.instruments);
  TransferCheck(direction, 3532, args_.visible);
  TransferCheck(direction, 3533, args_.editable);
  TransferCheck(direction, 3534, args_.printable);
  TransferCheck(direction, 3535, args_.selected);
  TransferOptional(direction, 3542, args_.selectAllNotes);
  TransferInt(direction, kTrackChannel, args_.channel);
  TransferInt(direction, kPatch, args_.patch);
  TransferInt(direction, kTrackPitchOffset, args_.pitchOffset);
  TransferInt(direction, kTrackVelocity, args_.velocity);
  // The counts go one way: they are shown on Set and never read back from the controls.
  if (direction != Direction::Set) return;
  state_.SetText(3545, args_.noteCount);
  state_.SetText(3546, args_.beamCount);
  state_.SetText(3547, args_.tieCount);
  state_.SetText(3548, args_.slurCount);
}

// The instrument shown follows the patch number: with patches counted from 1, patch 1 selects
// entry 0.
void EditTrackForm::Setup() { state_.Select(kInstruments, args_.patch - base_); }

std::optional<Refusal> EditTrackForm::CheckClose() {
  // While the title is refused the ranges are not looked at, so the user meets one message at a
  // time.
  if (std::optional<Refusal> refusal = CheckTitle(
          state_.Text(kTrackTitle), kTrackTitle,
          "You must enter a title for this track. Tracks cannot be unnamed.", kTrackTaken, taken_))
    return refusal;
  return CheckRanges();
}

// Asked at OK only: leaving the patch edit has a rule of its own.
std::optional<Refusal> EditTrackForm::CheckRanges() {
  // Checked in the order the constructor lists them: channel, patch, pitch offset, velocity. The
  // refusal carries the id of the edit it concerns.
  for (const auto& [id, range] : ranges_) {
    const std::shared_ptr<Validator> validator = NumberInRange(range);
    if (!validator->Check(state_.Text(id))) return Refusal{validator->ErrorReport(), false, id};
  }
  return std::nullopt;
}

void EditTrackForm::OnControl(int id, ControlEvent event) {
  // The test for a selection matters: -1 would write "0" as the patch, or "-1" when patches count
  // from 0.
  if (id == kInstruments && event == ControlEvent::SelectionChanged &&
      state_.Selection(kInstruments) >= 0)
    state_.SetText(kPatch, fmt::format("{}", state_.Selection(kInstruments) + base_));
  // A typed patch moves the list only when the focus leaves the edit, not while digits are still
  // being entered.
  if (id == kPatch && event == ControlEvent::FocusLost) PatchEditLeft();
}

// A text that is no number leaves the list as it is.
void EditTrackForm::PatchEditLeft() {
  const std::optional<long long> typed = ReadWholeNumber(state_.Text(kPatch));
  if (!typed) return;
  // Stays long long until the bounds are known, so a huge typed number is not cut to an int that
  // happens to look valid. With patches counted from 1, "1" gives 0, "128" gives 127 and "129"
  // gives 128, which is out of range.
  const long long patch = *typed - base_;
  if (patch < kPatchCount) {
    // A number below the first patch clears the selection and lets the focus go.
    state_.Select(kInstruments, patch < 0 ? -1 : static_cast<int>(patch));
  } else {
    // A number above the last patch brings the focus back to the edit, and the list keeps its
    // former entry.
    state_.RequestFocus(kPatch);
  }
}

}  // namespace qv::dlg
