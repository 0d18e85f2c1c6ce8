/*
 * Holds what each control shows in a map by id; writing to an unknown id creates its entry, while
 * reading one through Get does not.
 */
#include "qvcore/dlg/formstate.h"

#include <cstddef>

namespace qv::dlg {

const ControlState& FormState::Get(int id) const {
  // Shared by all ids without an entry, so Get can return a reference and stay const.
  static const ControlState kEmpty;
  const auto found = controls_.find(id);
  return found == controls_.end() ? kEmpty : found->second;
}

void FormState::Select(int id, int index) {
  ControlState& control = controls_[id];
  const bool inRange = index >= 0 && static_cast<std::size_t>(index) < control.items.size();
  control.selection = inRange ? index : -1;
  if (inRange) control.text = control.items[static_cast<std::size_t>(index)];
}

void FormState::CheckRadio(const std::vector<int>& group, int index) {
  for (std::size_t i = 0; i < group.size(); ++i)
    SetChecked(group[i], index >= 0 && static_cast<std::size_t>(index) == i);
}

int FormState::CheckedRadio(const std::vector<int>& group) const {
  for (std::size_t i = 0; i < group.size(); ++i) {
    const ControlState& radio = Get(group[i]);
    if (radio.enabled && radio.check == kChecked) return static_cast<int>(i);
  }
  return -1;
}

std::optional<int> FormState::TakeFocusRequest() {
  std::optional<int> focus = focus_;
  // Cleared on reading, so a request is handed out once.
  focus_.reset();
  return focus;
}

}  // namespace qv::dlg
