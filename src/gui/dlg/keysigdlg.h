#pragma once
// The Edit Key Signature dialog (resource 5000). Construct with the parent window and the record;
// Run() answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/keysigform.h"

namespace qv::dlg {

using KeySigDlg = gui::TransferDialog<KeySigForm, records::KeySigArgs>;

}  // namespace qv::dlg
