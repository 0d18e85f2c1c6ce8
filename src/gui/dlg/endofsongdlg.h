#pragma once
// The End of Song Marker dialog (resource 4050). Construct with the parent window and the record;
// Run() answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/endofsongform.h"

namespace qv::dlg {

using EndOfSongDlg = gui::TransferDialog<EndOfSongForm, records::EndOfSongArgs>;

}  // namespace qv::dlg
