#pragma once
// The User Preferences dialog (resource 4059). Construct with the parent window and the record;
// Run() answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/preferencesform.h"

namespace qv::dlg {

using PreferencesDlg = gui::TransferDialog<PreferencesForm, records::PreferencesArgs>;

}  // namespace qv::dlg
