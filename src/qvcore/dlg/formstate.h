#pragma once
// The state of a dialog's controls by control id, without a window: what each control shows,
// whether it is enabled and shown. Form models read and change it; the window layer copies it
// into the real controls and back. A control id not yet touched reads as an empty control.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qv::dlg {

// Check-box states.
inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;
inline constexpr int kIndeterminate = 2;

struct ControlState {
  std::string text;                // edit or static text; a combo box's edit field
  int check = kUnchecked;          // check boxes and radios
  std::vector<std::string> items;  // combo box and list strings
  int selection = -1;              // selected item, -1 for none
  int position = 0;                // a slider's position within minimum..maximum
  int minimum = 0;
  int maximum = 0;
  std::string tip;  // the tooltip; empty for none
  bool enabled = true;
  bool shown = true;

  bool operator==(const ControlState&) const = default;
};

class FormState {
 public:
  [[nodiscard]] ControlState& operator[](int id) { return controls_[id]; }
  [[nodiscard]] const ControlState& Get(int id) const;

  [[nodiscard]] const std::string& Text(int id) const { return Get(id).text; }
  void SetText(int id, std::string text) { controls_[id].text = std::move(text); }
  [[nodiscard]] bool IsChecked(int id) const { return Get(id).check == kChecked; }
  void SetChecked(int id, bool checked) { controls_[id].check = checked ? kChecked : kUnchecked; }
  [[nodiscard]] int Selection(int id) const { return Get(id).selection; }
  // Selects an item (or none with -1); a combo box's edit field shows the item's text.
  void Select(int id, int index);
  void Enable(int id, bool enabled) { controls_[id].enabled = enabled; }
  void Show(int id, bool shown) { controls_[id].shown = shown; }

  // Checks one radio of a group and clears the others; an index past the group checks none.
  void CheckRadio(const std::vector<int>& group, int index);
  // The index of the first enabled, checked radio of a group; -1 when there is none.
  [[nodiscard]] int CheckedRadio(const std::vector<int>& group) const;

  // The control the form wants the focus on after this step; the window layer takes it.
  void RequestFocus(int id) { focus_ = id; }
  [[nodiscard]] std::optional<int> TakeFocusRequest();

  [[nodiscard]] const std::map<int, ControlState>& Controls() const { return controls_; }

 private:
  std::map<int, ControlState> controls_;
  std::optional<int> focus_;
};

}  // namespace qv::dlg
