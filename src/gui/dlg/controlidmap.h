#pragma once
// Dialog control ids between the program and the toolkit: 1 (OK) and 2 (Cancel) are the
// toolkit's own buttons; ids in the toolkit's reserved range 4999..5999 and ids above its
// limit 32766 travel moved into ranges no dialog control uses; all others are the same.

namespace qv::gui {

[[nodiscard]] int ToWxControlId(int controlId);

}  // namespace qv::gui
