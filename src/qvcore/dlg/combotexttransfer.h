#pragma once
// Moves a drop-down list's record by its text (its strings and the text shown) into a form's
// control state and back. The shown text selects the first item equal to it; a text no item
// has is typed into the edit field of a combo box (a list shows nothing then).

#include "qvcore/dlg/formstate.h"
#include "qvcore/records/combodata.h"

namespace qv::dlg {

void SetComboByText(FormState& state, int id, const records::ComboData& box);
// A list reads its selected item (empty for none), a combo box its edit field.
void GetComboByText(const FormState& state, int id, records::ComboData& box);
// Selects the first item equal to the text; answers false when there is none.
bool SelectItem(FormState& state, int id, const std::string& text);

}  // namespace qv::dlg
