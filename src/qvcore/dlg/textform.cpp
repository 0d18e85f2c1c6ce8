/*
 * Lays out the Edit Text dialog, moves its values to and from the caller's record and reacts to
 * clicks on the placement buttons. Horizontal and vertical travel as text, in the unit whose name
 * the opener passes in and Setup shows beside both edits. The record is held by reference and must
 * outlive the form.
 */
#include "qvcore/dlg/textform.h"

#include <memory>

#include "qvcore/dlg/doublerangevalidator.h"

namespace qv::dlg {
namespace {

constexpr int kHorizontal = 3171;
constexpr int kVertical = 3172;
// First and last of the placement ids; OnControl tests the range between them, so the five buttons
// must keep consecutive numbers with the page button first.
constexpr int kPagePlacement = 3174;
constexpr int kLastPlacement = 3178;
constexpr int kPage = 3179;
constexpr double kPositionLimit = 10000.0;

constexpr ControlRow kTextFormRows[] = {
    {3182, ControlKind::ComboList, "Track"},
    {3170, ControlKind::Edit, "Text"},
    {kHorizontal, ControlKind::Edit, "Horizontal"},
    {3180, ControlKind::Static, "Units", "", kSameLine},
    {kVertical, ControlKind::Edit, "Vertical"},
    {3181, ControlKind::Static, "Units", "", kSameLine},
    {3173, ControlKind::Button, "Font..."},
    {kPagePlacement, ControlKind::Radio, "Page", "Placement", kNewColumn},
    {3175, ControlKind::Radio, "All Pages", "Placement"},
    {3176, ControlKind::Radio, "Odd Pages", "Placement"},
    {3177, ControlKind::Radio, "Even Pages", "Placement"},
    {kLastPlacement, ControlKind::Radio, "All Pages Except First", "Placement"},
    {-1, ControlKind::Label, "Page", "Placement"},
    {kPage, ControlKind::Edit, "", "Placement", kSameLine},
    {3184, ControlKind::Radio, "Left", "Alignment"},
    {3185, ControlKind::Radio, "Centre", "Alignment"},
    {3186, ControlKind::Radio, "Right", "Alignment"},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kTextFormTable{4048, "Edit Text", kTextFormRows};

}  // namespace

TextForm::TextForm(records::TextArgs& args, std::string unitName)
    : Form(kTextFormTable), args_(args), unitName_(std::move(unitName)) {}

const DialogTable& TextForm::Controls() { return kTextFormTable; }

void TextForm::Transfer(Direction direction) {
  TransferCombo(direction, 3182, args_.tracks);
  TransferText(direction, 3170, args_.text);
  TransferText(direction, kHorizontal, args_.horizontal);
  TransferText(direction, kVertical, args_.vertical);
  TransferRadio(direction, kPagePlacement, args_.placement);
  TransferInt(direction, kPage, args_.page);
  TransferRadio(direction, 3184, args_.alignment);
  // The validators are attached when the controls are filled; a Get has nothing more to do.
  if (direction != Direction::Set) return;
  // The limits apply to the number as typed, with no conversion between units.
  SetValidator(kHorizontal,
               std::make_shared<DoubleRangeValidator>(-kPositionLimit, kPositionLimit));
  SetValidator(kVertical, std::make_shared<DoubleRangeValidator>(-kPositionLimit, kPositionLimit));
}

void TextForm::Setup() {
  state_.SetText(3180, unitName_);
  state_.SetText(3181, unitName_);
  state_.Enable(kPage, true);
}

void TextForm::OnControl(int id, ControlEvent event) {
  // A click on 3176 lies in 3174..3178 but is not 3174, so the page edit is disabled; a click on
  // 3174 enables it again.
  if (event == ControlEvent::Clicked && id >= kPagePlacement && id <= kLastPlacement)
    state_.Enable(kPage, id == kPagePlacement);
}

}  // namespace qv::dlg
