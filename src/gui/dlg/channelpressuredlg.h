#pragma once
// The Channel Pressure dialog (resource 4010). Construct with the parent window and the record;
// Run() answers 1 for OK.

#include "gui/dlg/transferdialog.h"
#include "qvcore/dlg/channelpressureform.h"

namespace qv::dlg {

using ChannelPressureDlg = gui::TransferDialog<ChannelPressureForm, records::ChannelPressureArgs>;

}  // namespace qv::dlg
