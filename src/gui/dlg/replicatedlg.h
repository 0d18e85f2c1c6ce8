#pragma once
// The Replicate dialog (resource 4036). Construct with the parent window and the record; Run()
// answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/replicateform.h"

namespace qv::dlg {

using ReplicateDlg = gui::TransferDialog<ReplicateForm, records::ReplicateArgs>;

}  // namespace qv::dlg
