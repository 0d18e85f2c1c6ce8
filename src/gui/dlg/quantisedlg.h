#pragma once
// The Quantise dialog (resource 4035). Construct with the parent window and the record; Run()
// answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/quantiseform.h"

namespace qv::dlg {

using QuantiseDlg = gui::TransferDialog<QuantiseForm, records::QuantiseArgs>;

}  // namespace qv::dlg
