#pragma once
// The Display Preferences dialog (resource 4007). Construct with the parent window and the record;
// Run() answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/displaypreferencesform.h"

namespace qv::dlg {

using DisplayPreferencesDlg =
    gui::TransferDialog<DisplayPreferencesForm, records::DisplayPreferencesArgs>;

}  // namespace qv::dlg
