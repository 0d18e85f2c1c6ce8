/*
 * Shows a custom-space record with its factor, bar, scope and stave, and keeps the dialog open
 * when the factor lies outside its range. The digit validators restrict what the two edits take,
 * CheckClose judges the factor's size, and Transfer moves the values by control id.
 */
#include "qvcore/dlg/customspaceform.h"

#include <fmt/format.h>

#include <memory>

#include "qvcore/dlg/digitsonlyvalidator.h"
#include "qvcore/dlg/valueranges.h"
#include "qvcore/events/customspace.h"

namespace qv::dlg {
namespace {

constexpr int kFactor = 3056;
// Ties the dialog's upper limit to the event's own: changing one without the other stops the
// build.
static_assert(valuerange::kSpaceFactor.maximum == CustomSpace::kWidestFactor);

// The three radios share a box and follow one another, so they form one group led by 1018. Their
// order is the meaning of the stored index: 0 bar, 1 line, 2 score.
constexpr ControlRow kCustomSpaceFormRows[] = {
    {3055, ControlKind::Label, "Factor"},
    {kFactor, ControlKind::Edit, "", "", kSameLine},
    {3051, ControlKind::Label, "Bar"},
    {3052, ControlKind::Edit, "", "", kSameLine},
    {3057, ControlKind::CheckBox, "Relative to global width"},
    {1018, ControlKind::Radio, "To end of bar", "Applies to"},
    {1019, ControlKind::Radio, "To end of line", "Applies to"},
    {1020, ControlKind::Radio, "To end of score", "Applies to"},
    {-1, ControlKind::Label, "Stave"},
    {1009, ControlKind::ComboList},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kCustomSpaceFormTable{4005, "Custom Space", kCustomSpaceFormRows};

}  // namespace

CustomSpaceForm::CustomSpaceForm(records::CustomSpaceArgs& args)
    : Form(kCustomSpaceFormTable), args_(args) {
  SetValidator(kFactor, std::make_shared<DigitsOnlyValidator>());
  // The bar is digits on screen but stays text in the record, unlike the factor.
  SetValidator(3052, std::make_shared<DigitsOnlyValidator>());
}

const DialogTable& CustomSpaceForm::Controls() { return kCustomSpaceFormTable; }

void CustomSpaceForm::Transfer(Direction direction) {
  TransferInt(direction, kFactor, args_.factor);
  TransferText(direction, 3052, args_.position);
  TransferCheck(direction, 3057, args_.relative);
  TransferRadio(direction, 1018, args_.appliesTo);
  TransferCombo(direction, 1009, args_.staves);
}

// A text that is no number is left to the number check that follows.
std::optional<Refusal> CustomSpaceForm::CheckClose() {
  if (auto refusal = Form::CheckClose()) return refusal;
  const std::optional<long long> factor = ReadWholeNumber(state_.Text(kFactor));
  constexpr ValueRange kRange = valuerange::kSpaceFactor;
  // Both limits are themselves accepted; only a number beyond them is refused.
  if (!factor || (*factor >= kRange.minimum && *factor <= kRange.maximum)) return std::nullopt;
  // The message takes its limits from the range, so it stays right when the range changes.
  return Refusal{{fmt::format("Factor must be between {} and {}.", kRange.minimum, kRange.maximum)},
                 true,
                 kFactor};
}

}  // namespace qv::dlg
