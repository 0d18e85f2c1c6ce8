#pragma once
// Dialog control ids between the program and the toolkit: 1 (OK) and 2 (Cancel) are the
// toolkit's own buttons; ids in the toolkit's reserved range 4999..5999 travel moved past
// every id a dialog uses; all others are the same number.

namespace qv::gui {

[[nodiscard]] int ToWxControlId(int controlId);
[[nodiscard]] int FromWxControlId(int wxId);

}  // namespace qv::gui
