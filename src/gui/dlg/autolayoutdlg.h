#pragma once
// The Auto Layout dialog (resource 4002). Construct with the parent window and the record; Run()
// answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/autolayoutform.h"

namespace qv::dlg {

using AutoLayoutDlg = gui::TransferDialog<AutoLayoutForm, records::AutoLayoutArgs>;

}  // namespace qv::dlg
