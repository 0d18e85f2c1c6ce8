#pragma once
// A device box as the combo record a form transfers: its names, the chosen index and the text
// shown.

#include "qvcore/records/combodata.h"
#include "qvcore/records/midideviceargs.h"

namespace qv::dlg {

[[nodiscard]] inline records::ComboData ToComboData(const records::DeviceBox& box) {
  records::ComboData data{box.names, {}, box.selection, box.text};
  data.itemData.resize(box.names.size());
  return data;
}

inline void FromComboData(const records::ComboData& data, records::DeviceBox& box) {
  box.names = data.strings;
  box.selection = data.selection;
  box.text = data.selectionText;
}

}  // namespace qv::dlg
