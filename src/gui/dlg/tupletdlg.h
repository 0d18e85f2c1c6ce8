#pragma once
// The Tuplet dialog (resource 4072). Construct with the parent window and the record; Run() answers
// 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/tupletform.h"

namespace qv::dlg {

using TupletDlg = gui::TransferDialog<TupletForm, records::TupletArgs>;

}  // namespace qv::dlg
