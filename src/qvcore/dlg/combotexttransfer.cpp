/*
 * Carries a combo record into the form state and back by its text; the index is worked out anew
 * from the strings on the way in.
 */
#include "qvcore/dlg/combotexttransfer.h"

#include <algorithm>

namespace qv::dlg {

bool SelectItem(FormState& state, int id, const std::string& text) {
  const std::vector<std::string>& items = state.Get(id).items;
  const auto found = std::ranges::find(items, text);
  if (found == items.end()) return false;
  state.Select(id, static_cast<int>(found - items.begin()));
  return true;
}

void SetComboByText(FormState& state, int id, const records::ComboData& box) {
  ControlState& control = state[id];
  control.items = box.strings;
  control.selection = -1;
  control.text.clear();
  // The record's own index is not consulted, so a stale one does no harm.
  if (!SelectItem(state, id, box.selectionText)) state.SetText(id, box.selectionText);
}

void GetComboByText(const FormState& state, int id, records::ComboData& box) {
  const ControlState& control = state.Get(id);
  box.strings = control.items;
  // Keeps one data entry per string; added entries are value-initialised, surplus ones dropped.
  box.itemData.resize(box.strings.size());
  box.selection = control.selection;
  box.selectionText = control.text;
}

}  // namespace qv::dlg
