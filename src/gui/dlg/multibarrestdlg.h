#pragma once
// The Multi-bar Rest dialog (resource 4070). Construct with the parent window and the record; Run()
// answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/multibarrestform.h"

namespace qv::dlg {

using MultiBarRestDlg = gui::TransferDialog<MultiBarRestForm, records::MultiBarRestArgs>;

}  // namespace qv::dlg
