#pragma once
// The transfer record of a combo box or list: its strings, their item data, the selected
// index (-1: none) and the selection text (the edit field's text when nothing is selected).
// A list moved by its text (Form::TransferComboByText, SetComboByText) is chosen by the selection
// text alone: the text of an item selects it.

#include <cstdint>
#include <string>
#include <vector>

namespace qv::records {

struct ComboData {
  std::vector<std::string> strings;
  std::vector<std::uint32_t> itemData;
  int selection = -1;
  std::string selectionText;

  // Appends a string and, when told so, makes it the selection.
  void Add(std::string text, bool select = false, std::uint32_t data = 0) {
    if (select) {
      selection = static_cast<int>(strings.size());
      selectionText = text;
    }
    strings.push_back(std::move(text));
    itemData.push_back(data);
  }
  void Clear() { *this = ComboData{}; }
  // A list shown by its text: nothing selected by index, no item data.
  [[nodiscard]] static ComboData WithText(std::vector<std::string> strings, std::string text) {
    ComboData data;
    data.itemData.resize(strings.size());
    data.strings = std::move(strings);
    data.selectionText = std::move(text);
    return data;
  }

  bool operator==(const ComboData&) const = default;
};

}  // namespace qv::records
