/*
 * Moves a drop-down's items and shown text between a record and the form state, selecting by text
 * and not by index.
 */
#include "qvcore/dlg/comboboxtransfer.h"

#include <algorithm>

namespace qv::dlg {

bool SelectItem(FormState& state, int id, const std::string& text) {
  const std::vector<std::string>& items = state.Get(id).items;
  const auto found = std::ranges::find(items, text);
  if (found == items.end()) return false;
  // With equal items the first wins: "A" in {"B", "A", "A"} selects 1.
  state.Select(id, static_cast<int>(found - items.begin()));
  return true;
}

void SetComboBox(FormState& state, int id, const ComboBoxData& box) {
  ControlState& control = state[id];
  control.items = box.items;
  // Cleared first, so no earlier selection outlives the new items when the text matches none.
  control.selection = -1;
  control.text.clear();
  if (!SelectItem(state, id, box.selection)) state.SetText(id, box.selection);
}

void GetComboBox(const FormState& state, int id, ComboBoxData& box) {
  const ControlState& control = state.Get(id);
  box.items = control.items;
  box.selection = control.text;
}

}  // namespace qv::dlg
