#pragma once
// The Layout dialog (resource 4053). Construct with the parent window and the record; Run() answers
// 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/layoutform.h"

namespace qv::dlg {

using LayoutDlg = gui::TransferDialog<LayoutForm, records::LayoutArgs>;

}  // namespace qv::dlg
