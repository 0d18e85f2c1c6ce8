#pragma once
// A drop-down list as a dialog's record carries it: the items in order and the text shown,
// which may be one of the items or typed.

#include <string>
#include <vector>

namespace qv::dlg {

struct ComboBoxData {
  std::vector<std::string> items;
  std::string selection;

  bool operator==(const ComboBoxData&) const = default;
};

}  // namespace qv::dlg
