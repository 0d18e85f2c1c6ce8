#pragma once
// The metronome and MIDI devices dialogs for the frame's device commands. The devices dialog
// takes its default devices from the process's MIDI system. Window thread only.

#include "qvcore/frame/idevicedialogs.h"

class wxWindow;

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::gui {

class DeviceDialogs final : public IDeviceDialogs {
 public:
  // parent: the main window, owner of the dialogs; the context gives the metronome its control
  // flags. Neither is owned.
  DeviceDialogs(wxWindow* parent, IQVContext* context) : parent_(parent), context_(context) {}

  bool RunMetronome(records::MetronomeArgs& args, int beatsPerBar, records::DeviceChoices& choices,
                    const std::vector<play::MidiDeviceInfo>& outputs) override;
  bool RunMidiDevices(records::MidiDeviceArgs& args) override;
  void ShowBusy(bool busy) override;

 private:
  wxWindow* parent_;
  IQVContext* context_;
};

}  // namespace qv::gui
