#pragma once
// The Edit Tempo dialog (resource 4065). Construct with the parent window and the record; Run()
// answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/tempoform.h"

namespace qv::dlg {

using TempoDlg = gui::TransferDialog<TempoForm, records::TempoArgs>;

}  // namespace qv::dlg
