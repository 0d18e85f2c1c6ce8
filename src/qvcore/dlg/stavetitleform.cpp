/*
 * Edits a stave's title, its position, its font and how much of it later pages show. The font has
 * no control that holds its value, so it travels through the member font_ beside the transferred
 * fields. Closing checks the title first and then the short length.
 */
#include "qvcore/dlg/stavetitleform.h"

#include <memory>

#include "qvcore/dlg/rangevalidator.h"

namespace qv::dlg {
namespace {

constexpr int kStaveTitleField = 3114;
// A control id, not a length; the limit on the length is the 50 given to the validator in
// Transfer.
constexpr int kShortLength = 1024;
constexpr int kStaveTitleTaken = 334;

constexpr ControlRow kStaveTitleFormRows[] = {
    {kStaveTitleField, ControlKind::Edit, "Stave &Title"},
    {3111, ControlKind::Radio, "Above", "Title Position"},
    {3113, ControlKind::Radio, "Below", "Title Position"},
    {3110, ControlKind::Radio, "Left", "Title Position"},
    {3112, ControlKind::Radio, "Disable", "Title Position"},
    {3115, ControlKind::Button, "Font..."},
    {1001, ControlKind::CheckBox, "Display on all pages"},
    {kShortLength, ControlKind::Edit, ""},
    {-1, ControlKind::Label, "Number characters to display after first page", "", kSameLine},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kStaveTitleFormTable{4067, "Stave Titles", kStaveTitleFormRows};

}  // namespace

StaveTitleForm::StaveTitleForm(records::StaveTitleArgs& args, TitleTaken taken)
    : Form(kStaveTitleFormTable), args_(args), taken_(std::move(taken)) {}

const DialogTable& StaveTitleForm::Controls() { return kStaveTitleFormTable; }

void StaveTitleForm::Transfer(Direction direction) {
  TransferText(direction, kStaveTitleField, args_.title);
  // The position follows the order of the rows, not of the ids: Above 0, Below 1, Left 2, Disable
  // 3.
  TransferRadio(direction, 3111, args_.titlePosition);
  // The form works on its own copy of the font, so the record's font stays as it was until values
  // are read back.
  if (direction == Direction::Set) font_ = args_.font;
  if (direction == Direction::Get) args_.font = font_;
  TransferCheck(direction, 1001, args_.displayOnAllPages);
  TransferInt(direction, kShortLength, args_.shortTitleLength);
  if (direction == Direction::Set)
    SetValidator(kShortLength, std::make_shared<RangeValidator>(0, 50));
}

// The range of the short title is checked too, so a length typed without leaving the field
// cannot pass.
std::optional<Refusal> StaveTitleForm::CheckClose() {
  if (std::optional<Refusal> refusal =
          CheckTitle(state_.Text(kStaveTitleField), kStaveTitleField, "", kStaveTitleTaken, taken_))
    return refusal;
  return CheckWithValidator(kShortLength);
}

}  // namespace qv::dlg
