#pragma once
// The Repeat Region dialog (resource 4063). Construct with the parent window and the record; Run()
// answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/repeatregionform.h"

namespace qv::dlg {

using RegionDlg = gui::TransferDialog<RepeatRegionForm, records::RepeatRegionArgs>;

}  // namespace qv::dlg
