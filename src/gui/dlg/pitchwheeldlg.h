#pragma once
// The Pitch Wheel dialog (resource 4034). Construct with the parent window and the record; Run()
// answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/pitchwheelform.h"

namespace qv::dlg {

using PitchWheelDlg = gui::TransferDialog<PitchWheelForm, records::PitchWheelArgs>;

}  // namespace qv::dlg
