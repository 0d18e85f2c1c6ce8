#pragma once
// The Edit Accidental dialog (resource 4045). Construct with the parent window and the record;
// Run() answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/accidentform.h"

namespace qv::dlg {

using AccidentDlg = gui::TransferDialog<AccidentForm, records::AccidentArgs>;

}  // namespace qv::dlg
