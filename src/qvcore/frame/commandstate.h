#pragma once
// What an enabler decides for one menu item or key: whether it runs, its text and its check
// mark. Unset fields leave the item as it is.

#include <optional>
#include <string>

namespace qv {

struct CommandState {
  bool enabled = true;
  std::optional<std::string> text;
  std::optional<bool> checked;

  bool operator==(const CommandState&) const = default;
};

}  // namespace qv
