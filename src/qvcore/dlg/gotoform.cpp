/*
 * Keeps a typed page or bar number and two radios in agreement, with the letter in front of the
 * digits as the link. Parse splits the text into kind and number, and Format puts the letter back;
 * opening, typing, clicking a radio and OK each go through one or both of them. After OK the
 * record holds the number without its letter, while the edit field shows it with one.
 */
#include "qvcore/dlg/gotoform.h"

#include <memory>

#include "qvcore/dlg/regexvalidator.h"

namespace qv::dlg {
namespace {

constexpr ControlRow kGotoFormRows[] = {
    {GotoForm::kText, ControlKind::Edit, "Go to"},
    {GotoForm::kPage, ControlKind::Radio, "Page"},
    {GotoForm::kBar, ControlKind::Radio, "Bar", "", kSameLine},
    {1, ControlKind::Button, "OK"},
    {2, ControlKind::Button, "Cancel"},
};
constexpr DialogTable kGotoFormTable{4051, "Go To", kGotoFormRows};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

GotoForm::GotoForm(records::GotoArgs& args) : Form(kGotoFormTable), args_(args) {}

const DialogTable& GotoForm::Controls() { return kGotoFormTable; }

GotoForm::Parsed GotoForm::Parse(const std::string& text, bool pageChosen) {
  if (text.empty() || IsDigit(text.front())) return {pageChosen, text};
  if (text.front() == 'b' || text.front() == 'B') return {false, text.substr(1)};
  return {true, text.substr(1)};
}

std::string GotoForm::Format(const std::string& text, bool isPage) {
  const char letter = isPage ? 'p' : 'b';
  if (text.empty()) return std::string(1, letter);
  if (text.front() == letter) return text;
  if (IsDigit(text.front())) return letter + text;
  // Another first character is replaced, so "b12" shown as a page becomes "p12".
  return letter + text.substr(1);
}

void GotoForm::Transfer(Direction direction) {
  if (direction == Direction::Set) {
    state_.SetText(kText, Format(args_.text, args_.isPage));
    RadiosFromText();
  }
  if (direction == Direction::Get) {
    const Parsed parsed = Parse(state_.Text(kText), state_.IsChecked(kPage));
    args_.isPage = parsed.isPage;
    args_.text = parsed.number;
  }
}

void GotoForm::Setup() {
  state_[kText].tip = "p for page or b for bar followed by number e.g. p1 or b34";
  state_[kPage].tip = "go to a page number";
  state_[kBar].tip = "go to a page containing bar number";
  // The first pattern wants a digit after the letter, the second also matches a lone "p" or "b";
  // both match an empty text.
  SetValidator(kText, std::make_shared<RegexValidator>(R"(^([pb]?\d+)?$)", R"(^([pb]?\d*)?$)",
                                                       "Invalid goto value"));
}

void GotoForm::OnControl(int id, ControlEvent event) {
  if ((id == kPage || id == kBar) && event == ControlEvent::Clicked) {
    // The click has already changed the radios in the state: choosing Bar turns "p12" into "b12".
    const std::string shown = Format(state_.Text(kText), state_.IsChecked(kPage));
    if (shown != state_.Text(kText)) state_.SetText(kText, shown);
  }
  if (id == kText && event == ControlEvent::TextChanged) RadiosFromText();
}

// Digits alone leave the radios as they are.
void GotoForm::RadiosFromText() {
  // An empty text keeps the choice too; the two radios are written as opposites, so exactly one
  // ends up checked.
  const bool page = Parse(state_.Text(kText), state_.IsChecked(kPage)).isPage;
  state_.SetChecked(kPage, page);
  state_.SetChecked(kBar, !page);
}

}  // namespace qv::dlg
