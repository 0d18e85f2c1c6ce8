#pragma once
// The Marker Position dialog (resource 4054). Construct with the parent window and the record;
// Run() answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/markerform.h"

namespace qv::dlg {

using MarkerDlg = gui::TransferDialog<MarkerForm, records::MarkerArgs>;

}  // namespace qv::dlg
