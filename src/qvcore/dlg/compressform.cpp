/*
 * Edits two percentages and three switches, and lets a caller's check veto the combination before
 * the dialog closes. CheckClose reads the controls' state directly and builds a trial record from
 * it, so the caller's record is not needed for the check and is written only by Transfer.
 */
#include "qvcore/dlg/compressform.h"

#include <utility>

#include "qvcore/dlg/digitsonlyvalidator.h"

namespace qv::dlg {
namespace {

constexpr int kBeat = 3380;
constexpr int kPitch = 3381;
constexpr int kStartBeat = 3382;
constexpr int kLength = 3383;
constexpr int kAdjustPitch = 3384;

constexpr ControlRow kCompressFormRows[] = {
    {kBeat, ControlKind::Edit, "Beat %"},
    {kPitch, ControlKind::Edit, "Pitch %"},
    {kStartBeat, ControlKind::CheckBox, "Adjust Start Beat"},
    {kLength, ControlKind::CheckBox, "Adjust Length"},
    {kAdjustPitch, ControlKind::CheckBox, "Adjust Pitch"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kCompressFormTable{4011, "Compress/Expand", kCompressFormRows};

}  // namespace

CompressForm::CompressForm(records::CompressArgs& args, records::CompressCheck check)
    : Form(kCompressFormTable), args_(args), check_(std::move(check)) {
  // Digits only; a text that is no number, or too large, is refused on OK.
  for (const int id : {kBeat, kPitch}) SetValidator(id, MakeDigitsWithinIntValidator());
}

const DialogTable& CompressForm::Controls() { return kCompressFormTable; }

// A text that is no number is left to the number check that follows.
std::optional<Refusal> CompressForm::CheckClose() {
  // The base form's refusal comes first, so the caller's check is not asked about input already
  // turned down.
  if (auto refusal = Form::CheckClose()) return refusal;
  if (!check_) return std::nullopt;
  const auto beat = ReadWholeNumber(state_.Text(kBeat));
  const auto pitch = ReadWholeNumber(state_.Text(kPitch));
  if (!beat || !pitch) return std::nullopt;
  // Filled by position, so the order must stay that of the record's fields: 50 and 200 with only
  // the length box ticked give {50, 200, false, true, false}.
  records::CompressArgs wanted{static_cast<int>(*beat), static_cast<int>(*pitch),
                               state_.IsChecked(kStartBeat), state_.IsChecked(kLength),
                               state_.IsChecked(kAdjustPitch)};
  const std::optional<std::string> refused = check_(wanted);
  if (!refused) return std::nullopt;
  // The check judges the values together and returns just a message, so the refusal names the
  // pitch field whichever value caused it.
  return Refusal{{*refused}, true, kPitch};
}

// The switches are independent of the numbers: a percentage is carried over even when the boxes
// are clear.
void CompressForm::Transfer(Direction direction) {
  TransferInt(direction, kBeat, args_.beatPercent);
  TransferInt(direction, kPitch, args_.pitchPercent);
  TransferCheck(direction, kStartBeat, args_.adjustStartBeat);
  TransferCheck(direction, kLength, args_.adjustLength);
  TransferCheck(direction, kAdjustPitch, args_.adjustPitch);
}

}  // namespace qv::dlg
