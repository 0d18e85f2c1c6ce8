#pragma once
// The Go To dialog (resource 4051). Construct with the parent window and the record; Run() answers
// 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/gotoform.h"

namespace qv::dlg {

using GotoDlg = gui::TransferDialog<GotoForm, records::GotoArgs>;

}  // namespace qv::dlg
