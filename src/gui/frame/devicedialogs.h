#pragma once
// The metronome and MIDI devices dialogs for the frame's device commands. Until the dialogs
// themselves are built each shows "<caption>: not built yet" and answers Cancel.

#include "qvcore/frame/idevicedialogs.h"

class wxWindow;

namespace qv::gui {

class DeviceDialogs final : public IDeviceDialogs {
 public:
  // parent: the main window, owner of the dialogs; not owned.
  explicit DeviceDialogs(wxWindow* parent) : parent_(parent) {}

  bool RunMetronome(dlg::MetronomeArgs& args, int beatsPerBar, dlg::DeviceChoices& choices,
                    const std::vector<play::MidiDeviceInfo>& outputs) override;
  bool RunMidiDevices(dlg::MidiDeviceArgs& args) override;

 private:
  void ShowNotBuilt(const char* caption) const;

  wxWindow* parent_;
};

}  // namespace qv::gui
