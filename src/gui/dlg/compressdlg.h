#pragma once
// The Compress/Expand dialog (resource 4011). Construct with the parent window and the record;
// Run() answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/compressform.h"

namespace qv::dlg {

using CompressDlg = gui::TransferDialog<CompressForm, records::CompressArgs>;

}  // namespace qv::dlg
