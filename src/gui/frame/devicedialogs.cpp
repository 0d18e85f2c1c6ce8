/*
 * Builds the metronome and MIDI device dialogs on the stack over the main window, hands them the
 * caller's records by reference, and reduces the result to whether the dialog ended with OK.
 */
#include "gui/frame/devicedialogs.h"

#include <wx/utils.h>

#include "gui/dlg/metronomedlg.h"
#include "gui/dlg/mididevicedlg.h"
#include "qvcore/playback/mididevicemanager.h"

namespace qv::gui {

bool DeviceDialogs::RunMetronome(records::MetronomeArgs& args, int, records::DeviceChoices& choices,
                                 const std::vector<play::MidiDeviceInfo>& outputs) {
  dlg::MetronomeDlg dialog(parent_, args, context_, outputs, choices);
  return dialog.Run() == kDialogOk;
}

bool DeviceDialogs::RunMidiDevices(records::MidiDeviceArgs& args) {
  dlg::MidiDeviceDlg dialog(parent_, args, play::MidiDeviceManager::Global()->System());
  return dialog.Run() == kDialogOk;
}

// Busy cursor calls nest, so a call with true needs a matching call with false.
void DeviceDialogs::ShowBusy(bool busy) {
  if (busy) {
    wxBeginBusyCursor();
  } else {
    wxEndBusyCursor();
  }
}

}  // namespace qv::gui
