#pragma once
// The Time Signature dialog (resource 4066). Construct with the parent window and the record; Run()
// answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/timesigform.h"

namespace qv::dlg {

using TimeSigDlg = gui::TransferDialog<TimeSigForm, records::TimeSigArgs>;

}  // namespace qv::dlg
