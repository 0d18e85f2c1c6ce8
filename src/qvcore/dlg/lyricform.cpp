/*
 * Binds a records::LyricArgs to the Edit Lyric controls and sets the limits of its two offsets.
 * The transfer moves the lists, texts, check box and alignment, while set-up adds the unit label
 * and the validators. The record is held by reference and must outlive the form; the unit name is
 * the form's own copy.
 */
#include "qvcore/dlg/lyricform.h"

#include <memory>

#include "qvcore/dlg/doublerangevalidator.h"
#include "qvcore/dlg/rangevalidator.h"

namespace qv::dlg {
namespace {

constexpr int kYPosition = 3151;
constexpr int kLyricXOffset = 3152;
constexpr int kLyricUnits = 3155;

constexpr ControlRow kLyricFormRows[] = {
    {3161, ControlKind::ComboList, "Stave"},
    {3156, ControlKind::ComboList, "Track"},
    {3150, ControlKind::Edit, "Text"},
    {kYPosition, ControlKind::Edit, "&Y Position"},
    {kLyricXOffset, ControlKind::Edit, "&X Offset"},
    {kLyricUnits, ControlKind::Static, "Units", "", kSameLine},
    {3154, ControlKind::CheckBox, "Apply to entire line"},
    {3158, ControlKind::Radio, "Left", "Alignment"},
    {3159, ControlKind::Radio, "Centre", "Alignment"},
    {3160, ControlKind::Radio, "Right", "Alignment"},
    {3153, ControlKind::Button, "Font..."},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kLyricFormTable{4046, "Edit Lyric", kLyricFormRows};

}  // namespace

LyricForm::LyricForm(records::LyricArgs& args, std::string unitName)
    : Form(kLyricFormTable), args_(args), unitName_(std::move(unitName)) {}

const DialogTable& LyricForm::Controls() { return kLyricFormTable; }

void LyricForm::Transfer(Direction direction) {
  TransferCombo(direction, 3161, args_.staves);
  TransferCombo(direction, 3156, args_.tracks);
  TransferText(direction, 3150, args_.text);
  TransferInt(direction, kYPosition, args_.yPosition);
  // The X offset travels as text, unlike the Y position, so within this form its limits rest on
  // the validator.
  TransferText(direction, kLyricXOffset, args_.xOffset);
  TransferCheck(direction, 3154, args_.applyToLine);
  // One call with the first id, 3158, serves the whole Alignment group.
  TransferRadio(direction, 3158, args_.alignment);
}

void LyricForm::Setup() {
  state_.SetText(kLyricUnits, unitName_);
  auto xOffset = std::make_shared<DoubleRangeValidator>(-500.0, 500.0);
  // The message repeats the limits given to the validator, so change both together, here and for
  // the Y position.
  xOffset->SetErrorString("X Offset must be between values -500 and 500.");
  SetValidator(kLyricXOffset, xOffset);
  auto yPosition = std::make_shared<RangeValidator>(-100, 100);
  yPosition->SetErrorString("Y Position must be between values -100 and 100.");
  SetValidator(kYPosition, yPosition);
}

}  // namespace qv::dlg
