/*
 * Keeps three sliders, two edits and two labels of the Layout dialog in step and moves their
 * values to and from a records::LayoutArgs. Set-up copies the record's working values into members
 * and places the sliders; control events then change those members and the control state, not the
 * record. Only a transfer with Direction::Get writes the record. The set-up reads the texts of the
 * edits, so they must be filled before it runs.
 */
#include "qvcore/dlg/layoutform.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>
#include <memory>

#include "qvcore/dlg/digitsonlyvalidator.h"

namespace qv::dlg {
namespace {

constexpr int kStaveLow = 0;
constexpr int kStaveHigh = 8;
constexpr int kWidthLow = 50;
constexpr int kWidthHigh = 200;
constexpr int kDivisionHigh = 4;
// The divisor of the crotchet shown by the division label, by slider position.
constexpr std::array<int, kDivisionHigh + 1> kLabelDivisors{16, 8, 4, 2, 1};

constexpr ControlRow kLayoutFormRows[] = {
    {LayoutForm::kStaveSize, ControlKind::Edit, "Stave size"},
    {LayoutForm::kStaveLabel, ControlKind::Static, "Size", "", kSameLine},
    {LayoutForm::kStaveSlider, ControlKind::Slider},
    {LayoutForm::kWidth, ControlKind::Edit, "Width"},
    {3885, ControlKind::Static, "percent", "", kSameLine},
    {LayoutForm::kWidthSlider, ControlKind::Slider},
    {-1, ControlKind::Label, "Divisions"},
    {3887, ControlKind::Static, "", "", kSameLine},
    {LayoutForm::kDivisionLabel, ControlKind::Static, "Div", "", kSameLine},
    {LayoutForm::kDivisionSlider, ControlKind::Slider},
    {LayoutForm::kDivisionFactor, ControlKind::ComboList, "Division factor"},
    {3889, ControlKind::CheckBox, "Triplets"},
    {3890, ControlKind::CheckBox, "Match Note"},
    {3891, ControlKind::CheckBox, "Adjust Note Lengths"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kLayoutFormTable{4053, "Layout", kLayoutFormRows};

std::string IntegerText(int value) { return fmt::format("{}", value); }

std::string DivisionLabel(int crotchetTicks, int position) {
  // With 96 ticks to the crotchet, positions 0 to 4 read 6, 12, 24, 48 and 96. The position
  // indexes the array unchecked, so callers must pass 0 to 4.
  return IntegerText(crotchetTicks / kLabelDivisors[static_cast<std::size_t>(position)]);
}

}  // namespace

LayoutForm::LayoutForm(records::LayoutArgs& args) : Form(kLayoutFormTable), args_(args) {}

const DialogTable& LayoutForm::Controls() { return kLayoutFormTable; }

std::optional<int> LayoutForm::LeadingNumber(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const char* begin = text.data() + first;
  const char* end = text.data() + text.size();
  // std::from_chars accepts a minus sign but no plus, so a plus is stepped over first.
  if (*begin == '+') ++begin;
  long long value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (stop == begin) return std::nullopt;
  // On overflow from_chars leaves value at 0, so the sign in the text picks the limit.
  if (error == std::errc::result_out_of_range) {
    return *begin == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  }
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

int LayoutForm::DivisionPosition(int crotchetTicks, int ticksPerDivision) {
  const int eighth = crotchetTicks / 8;
  // With 96 ticks to the crotchet the steps are 12, 24, 48 and 96: 24 gives position 1, 25 gives
  // 2, and anything above 96 falls through to 4. The wide type keeps the shift from overflowing.
  for (int position = 0; position < kDivisionHigh; ++position)
    if (static_cast<long long>(eighth) << position >= ticksPerDivision) return position;
  return kDivisionHigh;
}

void LayoutForm::Transfer(Direction direction) {
  // Must come before the integer transfers, which read the edits: "120 percent" is cut to "120"
  // first.
  if (direction != Direction::Set) {
    TakeLeadingNumber(kWidth);
    TakeLeadingNumber(kStaveSize);
  }
  TransferInt(direction, kWidth, args_.widthFactor);
  TransferCheck(direction, 3889, args_.triplets);
  TransferCheck(direction, 3890, args_.matchNote);
  TransferCheck(direction, 3891, args_.adjustNoteLengths);
  // A temporary list built from the record's strings and index, with one item datum for each
  // string. Only its selection is copied back, on Get.
  records::ComboData factors{args_.divisionFactors, {}, args_.divisionFactorIndex, {}};
  factors.itemData.resize(factors.strings.size());
  TransferCombo(direction, kDivisionFactor, factors);
  TransferInt(direction, kStaveSize, args_.staveSizeStep);
  if (direction == Direction::Get) {
    // OK may come before the edit's focus loss has limited a typed number.
    args_.widthFactor = std::clamp(args_.widthFactor, kWidthLow, kWidthHigh);
    args_.staveSizeStep = std::clamp(args_.staveSizeStep, kStaveLow, kStaveHigh);
    args_.divisionFactorIndex = factors.selection;
    // The working copy changes only when the division slider moves. A record value between two
    // slider positions, such as 18, is therefore handed back as it was if the slider is left
    // alone.
    args_.ticksPerDivision = ticksPerDivision_;
  }
}

void LayoutForm::Setup() {
  staveSize_ = args_.staveSizeStep;
  ticksPerDivision_ = args_.ticksPerDivision;
  crotchetTicks_ = args_.crotchetTicks;
  unitScale_ = args_.unitsFactor;
  unitName_ = args_.unitName;
  SetValidator(kWidth, std::make_shared<DigitsOnlyValidator>());
  const auto slider = [this](int id, int low, int high, int position) {
    ControlState& control = state_[id];
    control.minimum = low;
    control.maximum = high;
    // The limit also covers an edit without a number: its 0 puts the width slider at 50.
    control.position = std::clamp(position, low, high);
  };
  slider(kStaveSlider, kStaveLow, kStaveHigh, LeadingNumber(state_.Text(kStaveSize)).value_or(0));
  slider(kWidthSlider, kWidthLow, kWidthHigh, LeadingNumber(state_.Text(kWidth)).value_or(0));
  slider(kDivisionSlider, 0, kDivisionHigh, DivisionPosition(crotchetTicks_, ticksPerDivision_));
  StaveLabel();
  state_.SetText(kDivisionLabel,
                 DivisionLabel(crotchetTicks_, state_.Get(kDivisionSlider).position));
}

void LayoutForm::OnControl(int id, ControlEvent event) {
  // Scrolling carries a slider's value to its edit, and leaving an edit carries its number to the
  // slider.
  if (event == ControlEvent::Scrolled) {
    if (id == kStaveSlider) SliderMoved(kStaveSlider, kStaveSize);
    if (id == kWidthSlider) SliderMoved(kWidthSlider, kWidth);
    if (id == kDivisionSlider) DivisionMoved();
  }
  if (event == ControlEvent::FocusLost) {
    if (id == kStaveSize) EditLeft(kStaveSize, kStaveSlider, kStaveLow, kStaveHigh);
    if (id == kWidth) EditLeft(kWidth, kWidthSlider, kWidthLow, kWidthHigh);
  }
}

void LayoutForm::SliderMoved(int slider, int edit) {
  const int position = state_.Get(slider).position;
  if (state_.Text(edit) != IntegerText(position)) state_.SetText(edit, IntegerText(position));
  // The stave slider also drives the size label, which is worked out from staveSize_, so the
  // member is set first.
  if (slider == kStaveSlider) {
    staveSize_ = position;
    StaveLabel();
  }
}

// An empty edit takes the slider's position; a number is limited to the slider's range.
void LayoutForm::EditLeft(int edit, int slider, int low, int high) {
  const int position = state_.Get(slider).position;
  if (state_.Text(edit).empty()) {
    state_.SetText(edit, IntegerText(position));
    return;
  }
  const std::optional<int> typed = LeadingNumber(state_.Text(edit));
  // A text that begins with no number stays, and so does the slider.
  if (!typed) return;
  // With the width slider at 120, a typed 250 becomes 200 in the edit and then moves the slider to
  // 200.
  const int value = std::clamp(*typed, low, high);
  if (state_.Text(edit) != IntegerText(value)) state_.SetText(edit, IntegerText(value));
  // The text may have needed tidying even though the slider already stands at this number; nothing
  // more has to follow then.
  if (value == position) return;
  state_[slider].position = value;
  if (slider == kStaveSlider) {
    staveSize_ = value;
    StaveLabel();
  }
}

// The edit shows the whole number its text begins with; a text without one stays for the
// transfer to refuse.
void LayoutForm::TakeLeadingNumber(int edit) {
  const std::optional<int> number = LeadingNumber(state_.Text(edit));
  if (number && state_.Text(edit) != IntegerText(*number))
    state_.SetText(edit, IntegerText(*number));
}

void LayoutForm::DivisionMoved() {
  const int position = std::clamp(state_.Get(kDivisionSlider).position, 0, kDivisionHigh);
  // Divides before shifting, as DivisionPosition does, so both give the same steps: 100 ticks to
  // the crotchet make 12, 24, 48, 96 and 192, and each value set here finds its own position
  // again.
  ticksPerDivision_ = (crotchetTicks_ / 8) << position;
  state_.SetText(kDivisionLabel, DivisionLabel(crotchetTicks_, position));
}

void LayoutForm::StaveLabel() {
  const double lineGap = staveSize_ * records::kLineGapStep + records::kSmallestLineGap;
  // A unit factor of zero or less counts as 1, which keeps the division below defined.
  const double scale = unitScale_ > 0 ? unitScale_ : 1.0;
  // The inner braces take the precision, 2, from the second argument; the unit name follows the
  // number without a blank.
  state_.SetText(kStaveLabel, fmt::format("{:.{}f}{}", lineGap / scale, 2, unitName_));
}

}  // namespace qv::dlg
