#pragma once
// The Information dialog (resource 4018). Construct with the parent window and the record; Run()
// answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/informationform.h"

namespace qv::dlg {

using InformationDlg = gui::TransferDialog<InformationForm, records::InformationArgs>;

}  // namespace qv::dlg
