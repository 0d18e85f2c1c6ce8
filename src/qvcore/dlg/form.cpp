/*
 * Runs a dialog's life without a window: the record's values go into control state when it opens,
 * user actions are tracked while it is up, and OK checks everything before writing the record
 * back. A derived form lists its controls once in Transfer, and the same list serves three passes:
 * Set fills the state, Check only looks for unreadable numbers, Get writes the record. The number
 * readers and caption helpers at the top serve these passes and their messages. Validators are
 * optional per control, and the first refusal met ends the attempt.
 */
#include "qvcore/dlg/form.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <utility>

namespace qv::dlg {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

template <typename Number>
std::optional<Number> ReadWhole(std::string_view text) {
  text = Trimmed(text);
  // std::from_chars takes no leading plus sign, so it is dropped here: "+5" reads as 5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12a" is refused, as are a blank text and a value out of
  // Number's range.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A caption as a message names it: without its access-key marks and a closing colon.
std::string CaptionAsName(std::string_view text) {
  std::string name(text);
  std::erase(name, '&');
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  return name;
}

// A sorted list shows its strings in ascending byte order; the selection follows its text.
void SortItems(const records::ComboData& field, ControlState& box) {
  // Only the box's copy is sorted, so the selection index has to be looked up again: strings {"b",
  // "a"} with selection 0 show as {"a", "b"} with selection 1. An out-of-range selection becomes
  // none, and of equal strings the first is selected.
  std::sort(box.items.begin(), box.items.end());
  box.selection = -1;
  if (field.selection < 0 || static_cast<std::size_t>(field.selection) >= field.strings.size())
    return;
  const auto& selected = field.strings[static_cast<std::size_t>(field.selection)];
  const auto found = std::find(box.items.begin(), box.items.end(), selected);
  if (found != box.items.end()) box.selection = static_cast<int>(found - box.items.begin());
}

}  // namespace

std::string FieldName(const DialogTable& table, int id) {
  const auto rows = table.rows;
  const auto row = std::ranges::find(rows, id, &ControlRow::id);
  if (row == rows.end()) return CaptionAsName(table.caption);
  if (std::string own = CaptionAsName(row->text); !own.empty()) return own;
  if (row != rows.begin()) {
    const ControlRow& before = *std::prev(row);
    // The row before counts only if it is a label or if this row shares its line; otherwise an
    // unrelated field's caption could be used.
    const bool names = before.kind == ControlKind::Label || (row->flags & kSameLine) != 0;
    if (std::string name = CaptionAsName(before.text); names && !name.empty()) return name;
  }
  if (const auto after = std::next(row); after != rows.end() && (after->flags & kSameLine) != 0) {
    if (std::string name = CaptionAsName(after->text); !name.empty()) return name;
  }
  if (std::string box = CaptionAsName(row->group); !box.empty()) return box;
  return CaptionAsName(table.caption);
}

// Seventeen significant digits bring a double back exactly, so a field left untouched writes the
// same value it was given.
std::string NumberText(double value) { return fmt::format("{:.17g}", value); }

std::optional<long long> ReadWholeNumber(std::string_view text) {
  return ReadWhole<long long>(text);
}

std::optional<double> ReadDecimalNumber(std::string_view text) { return ReadWhole<double>(text); }

void Form::Open() {
  Transfer(Direction::Set);
  Setup();
}

std::optional<Refusal> Form::Accept() {
  if (std::optional<Refusal> refusal = LeaveTypedFields()) return refusal;
  if (std::optional<Refusal> refusal = CheckClose()) return refusal;
  numberRefusal_.reset();
  // Checking is a pass of its own ahead of Get, so one unreadable number leaves the whole record
  // unwritten instead of half updated.
  Transfer(Direction::Check);
  if (numberRefusal_) return std::exchange(numberRefusal_, std::nullopt);
  Transfer(Direction::Get);
  return std::nullopt;
}

void Form::React(int id, ControlEvent event) {
  if (event == ControlEvent::TextChanged) typed_.insert(id);
  OnControl(id, event);
}

std::optional<Refusal> Form::LeaveField(int id) {
  if (std::optional<Refusal> refusal = CheckField(id)) {
    // Marked even if the user never typed here, so the next Accept checks the field again.
    typed_.insert(id);
    return refusal;
  }
  typed_.erase(id);
  OnControl(id, ControlEvent::FocusLost);
  return std::nullopt;
}

std::optional<Refusal> Form::LeaveTypedFields() {
  // Walking the table gives window order and keeps the loop independent of typed_, which
  // LeaveField changes as it goes.
  for (const ControlRow& row : table_.rows) {
    if (!typed_.contains(row.id)) continue;
    if (std::optional<Refusal> refusal = LeaveField(row.id)) return refusal;
  }
  return std::nullopt;
}

void Form::OnControl(int, ControlEvent) {}

bool Form::AcceptsInput(int id, const std::string& text) {
  Validator* validator = ValidatorOf(id);
  return !validator || validator->IsValidInput(text, false);
}

bool Form::AcceptsInput(int id, const std::string& before, const std::string& after) {
  Validator* validator = ValidatorOf(id);
  return !validator || validator->IsValidKeystroke(before, after, false);
}

std::optional<Refusal> Form::CheckField(int id) { return CheckWithValidator(id); }

Validator* Form::ValidatorOf(int id) const {
  const auto found = validators_.find(id);
  return found == validators_.end() ? nullptr : found->second.get();
}

void Form::SetValidator(int id, std::shared_ptr<Validator> validator) {
  validators_[id] = std::move(validator);
}

std::optional<Refusal> Form::CheckWithValidator(int id) {
  // A field the user cannot reach or see is not asked.
  Validator* validator = ValidatorOf(id);
  // An id not yet touched reads as an enabled, shown control with empty text, so its validator is
  // still asked.
  const ControlState& control = state_.Get(id);
  if (!validator || !control.enabled || !control.shown || validator->Check(control.text))
    return std::nullopt;
  return Refusal{validator->ErrorReport(), false, id};
}

std::optional<Refusal> Form::CheckClose() {
  for (const ControlRow& row : table_.rows)
    if (std::optional<Refusal> refusal = CheckWithValidator(row.id)) return refusal;
  return std::nullopt;
}

void Form::NotANumber(int id) {
  // Only the first bad number is kept, since Accept returns a single refusal. A disabled field
  // raises none; Get then leaves its record value as it was.
  if (numberRefusal_ || !state_.Get(id).enabled) return;
  numberRefusal_ =
      Refusal{{fmt::format("{}: \"{}\" is not a number", FieldName(table_, id), state_.Text(id))},
              true,
              id};
}

void Form::TransferText(Direction direction, int id, std::string& field) {
  if (direction == Direction::Set) state_.SetText(id, field);
  if (direction == Direction::Get) field = state_.Text(id);
}

void Form::TransferCheck(Direction direction, int id, bool& field) {
  if (direction == Direction::Set) state_.SetChecked(id, field);
  if (direction == Direction::Get) field = state_.IsChecked(id);
}

void Form::TransferOptional(Direction direction, int id, std::optional<bool>& field) {
  // An empty optional is the third check state, and reading back, whatever is neither checked nor
  // unchecked becomes empty again.
  if (direction == Direction::Set)
    state_[id].check = field ? (*field ? kChecked : kUnchecked) : kIndeterminate;
  if (direction == Direction::Get) {
    const int check = state_.Get(id).check;
    field = check == kChecked     ? std::optional(true)
            : check == kUnchecked ? std::optional(false)
                                  : std::nullopt;
  }
}

void Form::TransferRadio(Direction direction, int firstId, int& field) {
  const std::vector<int> group = table_.RadioGroup(firstId);
  if (direction == Direction::Set) state_.CheckRadio(group, field);
  if (direction == Direction::Get) field = state_.CheckedRadio(group);
}

void Form::TransferInt(Direction direction, int id, int& field) {
  if (direction == Direction::Set) state_.SetText(id, fmt::format("{}", field));
  const std::optional<long long> value = ReadWholeNumber(state_.Text(id));
  // The text is read as a long long first, so 3000000000 is a valid number there but fails the int
  // range and is refused rather than cut short.
  const bool fits = value && *value >= std::numeric_limits<int>::min() &&
                    *value <= std::numeric_limits<int>::max();
  if (direction == Direction::Check && !fits) NotANumber(id);
  if (direction == Direction::Get && fits) field = static_cast<int>(*value);
}

void Form::TransferUnsigned(Direction direction, int id, unsigned& field) {
  if (direction == Direction::Set) state_.SetText(id, fmt::format("{}", field));
  const std::optional<long long> value = ReadWholeNumber(state_.Text(id));
  // A negative number is refused here; the cast would turn -1 into the largest unsigned value.
  const bool fits = value && *value >= 0 && *value <= std::numeric_limits<unsigned>::max();
  if (direction == Direction::Check && !fits) NotANumber(id);
  if (direction == Direction::Get && fits) field = static_cast<unsigned>(*value);
}

void Form::TransferDouble(Direction direction, int id, double& field) {
  if (direction == Direction::Set) state_.SetText(id, NumberText(field));
  const std::optional<double> value = ReadDecimalNumber(state_.Text(id));
  if (direction == Direction::Check && !value) NotANumber(id);
  if (direction == Direction::Get && value) field = *value;
}

void Form::TransferCombo(Direction direction, int id, records::ComboData& field) {
  ControlState& box = state_[id];
  const ControlRow* row = table_.Find(id);
  // An id without a row counts as a box with an edit field, so its text is kept.
  const bool list = row && row->kind != ControlKind::ComboEdit;
  if (direction == Direction::Set) {
    box.items = field.strings;
    if (row && row->kind == ControlKind::SortedList) SortItems(field, box);
    const int selection =
        row && row->kind == ControlKind::SortedList ? box.selection : field.selection;
    box.selection = -1;
    // Select leaves the text alone when the index is past the items, so old text would otherwise
    // stay on show.
    box.text.clear();
    if (selection >= 0) {
      state_.Select(id, selection);
    } else {
      box.text = field.selectionText;
    }
  }
  if (direction == Direction::Get) {
    if (field.strings != box.items) {
      field.strings = box.items;
      field.itemData.resize(box.items.size());
    }
    field.selection = box.selection;
    field.selectionText = list && box.selection < 0 ? std::string() : box.text;
  }
}

void Form::TransferComboByText(Direction direction, int id, records::ComboData& field) {
  const ControlRow* row = table_.Find(id);
  const bool editable = row && row->kind == ControlKind::ComboEdit;
  ControlState& box = state_[id];
  if (direction == Direction::Set) {
    box.items = field.strings;
    // The text alone decides here and the record's old index is ignored: items {"A", "B"} with
    // text "B" select 1, while "C" selects nothing and is shown only in a box with an edit field.
    const auto found = std::find(box.items.begin(), box.items.end(), field.selectionText);
    box.selection = found == box.items.end() ? -1 : static_cast<int>(found - box.items.begin());
    box.text = box.selection >= 0 || editable ? field.selectionText : std::string();
  }
  if (direction == Direction::Get) {
    field.strings = box.items;
    field.itemData.resize(box.items.size());
    field.selection = box.selection;
    field.selectionText = editable || box.selection >= 0 ? box.text : std::string();
  }
}

}  // namespace qv::dlg
