#pragma once
// The window-free half of a transfer dialog: its control table, the state of its controls,
// the transfer between its argument record and that state, its validators and its rules.
// The window layer builds the dialog from the table, copies the state into the controls and
// back around each call, and shows the refusals.
//
// Open() runs the set-up transfer, then the form's own set-up. Accept() is OK: first every
// field typed into and not yet left is left (its check, then its rule), so a value typed and
// confirmed with OK or Enter is taken as if the user had pressed Tab; then the close check
// (the validators of the controls in window order, or the form's own check), then a check
// that every number field holds a number, then the transfer into the record. Cancel calls
// nothing, so the record keeps what the caller put in.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "qvcore/dlg/controltable.h"
#include "qvcore/dlg/formstate.h"
#include "qvcore/dlg/validator.h"
#include "qvcore/records/combodata.h"

namespace qv::dlg {

// TextChanged follows every change of an edit's text the user makes; Scrolled a slider's move.
enum class ControlEvent { Clicked, SelectionChanged, FocusLost, TextChanged, Scrolled };

// Why OK or leaving a field was refused: the boxes to show in order and the control to give
// the focus to. Validator boxes carry the exclamation icon and the toolkit's caption; the
// form's own messages the product title.
struct Refusal {
  std::vector<std::string> boxes;
  bool productCaption = false;
  int focus = 0;
  bool operator==(const Refusal&) const = default;
};

class Form {
 public:
  explicit Form(const DialogTable& table) : table_(table), caption_(table.caption) {}
  virtual ~Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  [[nodiscard]] const DialogTable& Table() const { return table_; }
  // The window caption: the table's, or the one a caller gave.
  [[nodiscard]] const std::string& Caption() const { return caption_; }
  // An empty caption keeps the table's.
  void SetCaption(const std::string& caption) {
    if (!caption.empty()) caption_ = caption;
  }
  [[nodiscard]] FormState& State() { return state_; }
  [[nodiscard]] const FormState& State() const { return state_; }

  void Open();
  // Writes the record and answers nothing when OK may close the dialog.
  [[nodiscard]] std::optional<Refusal> Accept();
  // A user action on a control, after the window layer copied the controls into the state:
  // notes a field typed into until it is left, then runs the form's rule.
  void React(int id, ControlEvent event);
  // The focus left a field: its check, then its rule; the refusal keeps it to be left again.
  [[nodiscard]] std::optional<Refusal> LeaveField(int id);
  // The form's rule for a user action on a control.
  virtual void OnControl(int id, ControlEvent event);
  // Rules over state that changes without a user action (a worker's flag); the window layer
  // runs them now and then while the dialog is shown.
  virtual void OnIdle() {}
  // The dialog closes, by any button or the close box; the record is already written on OK.
  virtual void OnClose() {}
  // Whether a keystroke that leaves this text in the control is kept.
  [[nodiscard]] bool AcceptsInput(int id, const std::string& text);
  // Whether a keystroke that turned the control's text before into after is kept.
  [[nodiscard]] bool AcceptsInput(int id, const std::string& before, const std::string& after);
  // The check of a field the focus leaves; nothing for a field without a validator.
  [[nodiscard]] std::optional<Refusal> CheckField(int id);
  [[nodiscard]] Validator* ValidatorOf(int id) const;

 protected:
  enum class Direction { Set, Get, Check };

  // Moves every field between the record and the state, one call per control.
  virtual void Transfer(Direction direction) = 0;
  // Runs after the set-up transfer.
  virtual void Setup() {}
  // The close check; the default asks every control with a validator, in window order.
  [[nodiscard]] virtual std::optional<Refusal> CheckClose();

  void SetValidator(int id, std::shared_ptr<Validator> validator);
  [[nodiscard]] std::optional<Refusal> CheckWithValidator(int id);

  void TransferText(Direction direction, int id, std::string& field);
  void TransferCheck(Direction direction, int id, bool& field);
  void TransferOptional(Direction direction, int id, std::optional<bool>& field);
  void TransferRadio(Direction direction, int firstId, int& field);
  void TransferInt(Direction direction, int id, int& field);
  void TransferUnsigned(Direction direction, int id, unsigned& field);
  void TransferDouble(Direction direction, int id, double& field);
  void TransferCombo(Direction direction, int id, records::ComboData& field);
  // The items, and the text shown: an item's text selects that item; a drop-down with an
  // edit field also keeps any other text, a list shows nothing for it.
  void TransferComboByText(Direction direction, int id, records::ComboData& field);

  FormState state_;

 private:
  void NotANumber(int id);
  [[nodiscard]] std::optional<Refusal> LeaveTypedFields();

  const DialogTable& table_;
  std::string caption_;
  std::map<int, std::shared_ptr<Validator>> validators_;
  std::optional<Refusal> numberRefusal_;
  std::set<int> typed_;  // fields typed into and not left since
};

// The caption that names a field in a message, without access-key marks and a closing colon:
// its own, else the label before it or the option it sits beside, else a label after it on its
// line, else its box, else the dialog's.
[[nodiscard]] std::string FieldName(const DialogTable& table, int id);
// The text of a number in an edit: a double with 17 significant digits (0.1 shows as
// 0.10000000000000001).
[[nodiscard]] std::string NumberText(double value);
// A whole edit text as a number, blanks around it allowed; empty when it is not one.
[[nodiscard]] std::optional<long long> ReadWholeNumber(std::string_view text);
[[nodiscard]] std::optional<double> ReadDecimalNumber(std::string_view text);

}  // namespace qv::dlg
