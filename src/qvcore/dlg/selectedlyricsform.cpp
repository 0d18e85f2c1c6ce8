/*
 * Binds the record of shared lyric values to the dialog's controls and checks the two numeric
 * fields before it closes. Both fields accept a number or the marker "[multiple]", which stands
 * for differing values. The font button follows the "Multiple" box, both when values are
 * transferred and when the box is clicked.
 */
#include "qvcore/dlg/selectedlyricsform.h"

#include <memory>

#include "qvcore/dlg/regexvalidator.h"

namespace qv::dlg {
namespace {

constexpr int kSelectedLyricsUnits = 3155;
// Accepts the beginnings of a valid entry, such as "", "-", "1." or "[mul", so that a number or
// the marker can be typed one character at a time.
constexpr const char* kNumberKeys = R"(^([+-]?(\d+(\.\d+|\.)?)?|(\[[a-z]*\]?))$)";
// The finished entry: "-1.5" and "[multiple]" pass, while an empty text, "1." and ".5" do not.
constexpr const char* kNumberWhole = R"(^(([+-]\d+|\d+)(\.\d+)?|\[multiple\])$)";

constexpr ControlRow kSelectedLyricsFormRows[] = {
    {3161, ControlKind::ComboList, "Stave"},
    {3156, ControlKind::ComboList, "Track"},
    {SelectedLyricsForm::kText, ControlKind::Edit, "Text"},
    {SelectedLyricsForm::kYPosition, ControlKind::Edit, "&Y Position"},
    {SelectedLyricsForm::kXOffset, ControlKind::Edit, "&X Offset"},
    {kSelectedLyricsUnits, ControlKind::Static, "Units", "", kSameLine},
    {3158, ControlKind::Radio, "Left", "Alignment"},
    {3159, ControlKind::Radio, "Centre", "Alignment"},
    {3160, ControlKind::Radio, "Right", "Alignment"},
    {3162, ControlKind::Radio, "Leave alone", "Alignment"},
    {SelectedLyricsForm::kMultipleFonts, ControlKind::CheckBox, "Multiple", "Font"},
    {SelectedLyricsForm::kChooseFont, ControlKind::Button, "Choose...", "Font", kSameLine},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kSelectedLyricsFormTable{5001, "Edit Selected Lyrics",
                                               kSelectedLyricsFormRows};

}  // namespace

SelectedLyricsForm::SelectedLyricsForm(records::SelectedLyricsArgs& args, std::string unitName)
    : Form(kSelectedLyricsFormTable), args_(args), unitName_(std::move(unitName)) {}

const DialogTable& SelectedLyricsForm::Controls() { return kSelectedLyricsFormTable; }

void SelectedLyricsForm::Transfer(Direction direction) {
  TransferCombo(direction, 3161, args_.staves);
  TransferCombo(direction, 3156, args_.tracks);
  TransferText(direction, kText, args_.text);
  TransferText(direction, kYPosition, args_.yPosition);
  TransferText(direction, kXOffset, args_.xOffset);
  // The radios run Left 0, Centre 1, Right 2, "Leave alone" 3, the numbering SelectedLyricsEditor
  // relies on.
  TransferRadio(direction, 3158, args_.alignment);
  TransferCheck(direction, kMultipleFonts, args_.multipleFonts);
  // Must follow the transfer of the check box, whose state it reads.
  UpdateFontButton();
}

void SelectedLyricsForm::Setup() {
  state_.SetText(kSelectedLyricsUnits, unitName_);
  SetValidator(kXOffset,
               std::make_shared<RegexValidator>(kNumberWhole, kNumberKeys, "Invalid x offset"));
  SetValidator(kYPosition,
               std::make_shared<RegexValidator>(kNumberWhole, kNumberKeys, "Invalid Y position"));
}

void SelectedLyricsForm::OnControl(int id, ControlEvent event) {
  if (id == kMultipleFonts && event == ControlEvent::Clicked) UpdateFontButton();
}

// Only the first refusal is reported; the x offset is not checked until the Y position passes.
std::optional<Refusal> SelectedLyricsForm::CheckClose() {
  if (std::optional<Refusal> refusal = CheckWithValidator(kYPosition)) return refusal;
  return CheckWithValidator(kXOffset);
}

void SelectedLyricsForm::UpdateFontButton() {
  state_.Enable(kChooseFont, !state_.IsChecked(kMultipleFonts));
}

}  // namespace qv::dlg
