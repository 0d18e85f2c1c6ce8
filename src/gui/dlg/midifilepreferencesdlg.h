#pragma once
// The MIDI File Preferences dialog (resource 4030). Construct with the parent window and the
// record; Run() answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/midifilepreferencesform.h"

namespace qv::dlg {

using MidiFilePreferencesDlg =
    gui::TransferDialog<MidiFilePreferencesForm, records::MidiFilePreferencesArgs>;

}  // namespace qv::dlg
