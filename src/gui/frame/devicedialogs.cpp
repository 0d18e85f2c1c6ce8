#include "gui/frame/devicedialogs.h"

#include <wx/msgdlg.h>

#include <fmt/format.h>

namespace qv::gui {

void DeviceDialogs::ShowNotBuilt(const char* caption) const {
  wxMessageBox(wxString::FromUTF8(fmt::format("{}: not built yet", caption)), "Quavermint Solo",
               wxOK | wxICON_INFORMATION, parent_);
}

bool DeviceDialogs::RunMetronome(dlg::MetronomeArgs&, int, dlg::DeviceChoices&,
                                 const std::vector<play::MidiDeviceInfo>&) {
  ShowNotBuilt("Metronome Configuration");
  return false;
}

bool DeviceDialogs::RunMidiDevices(dlg::MidiDeviceArgs&) {
  ShowNotBuilt("MIDI Devices");
  return false;
}

}  // namespace qv::gui
