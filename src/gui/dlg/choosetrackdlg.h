#pragma once
// The Select Track dialog (resource 4006). Construct with the parent window and the record; Run()
// answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/choosetrackform.h"

namespace qv::dlg {

using ChooseTrackDlg = gui::TransferDialog<ChooseTrackForm, records::ChooseTrackArgs>;

}  // namespace qv::dlg
