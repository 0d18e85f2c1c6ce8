#pragma once
// The Clef dialog (resource 4003). Construct with the parent window and the record; Run() answers 1
// for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/clefform.h"

namespace qv::dlg {

using ClefDlg = gui::TransferDialog<ClefForm, records::ClefArgs>;

}  // namespace qv::dlg
