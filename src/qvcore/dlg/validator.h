#pragma once
// The check of what the user types into one edit control: each keystroke (the whole text it
// would leave) and the whole text when the field is left or the dialog closes with OK. A
// refusal is reported as the message boxes to show, each with the exclamation icon. Window
// thread only; a composite remembers the answers of its parts between check and report.

#include <string>
#include <string_view>
#include <vector>

namespace qv::dlg {

class Validator {
 public:
  virtual ~Validator() = default;

  // The text after a keystroke; a refusal undoes the keystroke.
  [[nodiscard]] virtual bool IsValidInput(std::string_view text, bool suppressFill);
  // A keystroke that turned before into after; by default the check of the text after it.
  [[nodiscard]] virtual bool IsValidKeystroke(std::string_view before, std::string_view after,
                                              bool suppressFill);
  // The whole text; an empty text is refused only from a required field.
  [[nodiscard]] bool Check(std::string_view text);
  // The boxes the last refusal shows, in order.
  [[nodiscard]] virtual std::vector<std::string> ErrorReport() const { return {}; }

  void SetRequired(bool required) { required_ = required; }
  [[nodiscard]] bool IsRequired() const { return required_; }

 protected:
  [[nodiscard]] virtual bool IsValid(std::string_view text);
  friend class CompositeValidator;

 private:
  bool required_ = false;
};

}  // namespace qv::dlg
