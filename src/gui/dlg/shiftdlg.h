#pragma once
// The Shift dialog (resource 4040). Construct with the parent window and the record; Run() answers
// 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/shiftform.h"

namespace qv::dlg {

using ShiftDlg = gui::TransferDialog<ShiftForm, records::ShiftArgs>;

}  // namespace qv::dlg
