#pragma once
// The Custom Space dialog (resource 4005). Construct with the parent window and the record; Run()
// answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/customspaceform.h"

namespace qv::dlg {

using CustomSpaceDlg = gui::TransferDialog<CustomSpaceForm, records::CustomSpaceArgs>;

}  // namespace qv::dlg
