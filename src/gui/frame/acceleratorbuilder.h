#pragma once
// Builds the toolkit's accelerator table 133 or 1000 from the key data, ids through the
// command-id map. In table 1000 Backspace cuts, as Ctrl+H does: the two keys give the same
// character. Table 133 serves the status line's edit field, where Backspace edits the text.

class wxAcceleratorTable;

namespace qv::gui {

[[nodiscard]] wxAcceleratorTable BuildAcceleratorTable(int number);

}  // namespace qv::gui
