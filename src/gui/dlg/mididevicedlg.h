#pragma once
// The MIDI Devices dialog (resource 4020). Construct with the parent window, the record and
// the MIDI system that gives the default devices; Run() answers 1 for OK. Its boxes are owned
// by the dialog.

#include "gui/dlg/formdialog.h"
#include "platform/midi/imidisystem.h"
#include "platform/ui/messageboxservice.h"
#include "qvcore/records/midideviceargs.h"

namespace qv::dlg {

class MidiDeviceDlg final : public gui::FormDialog {
 public:
  // The system is not owned and outlives the dialog.
  MidiDeviceDlg(wxWindow* parent, records::MidiDeviceArgs& args, const midi::IMidiSystem& system);

 private:
  ui::MessageBoxService messageBox_;
};

}  // namespace qv::dlg
