#pragma once
// The MIDI Event dialog (resource 4021). Construct with the parent window and the record; Run()
// answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/midieventform.h"

namespace qv::dlg {

using MidiEventDlg = gui::TransferDialog<MidiEventForm, records::MidiEventArgs>;

}  // namespace qv::dlg
