#pragma once
// The two dialogs the device commands open, as the window layer provides them; tests answer
// them with a fake. Each runs modally and answers true for OK, the record then holding the
// user's values; ShowBusy shows the wait cursor while the devices are slow. Window thread only.

#include <vector>

#include "qvcore/playback/mididevicelists.h"
#include "qvcore/records/metronomeargs.h"
#include "qvcore/records/midideviceargs.h"

namespace qv {

class IDeviceDialogs {
 public:
  virtual ~IDeviceDialogs() = default;
  // "Metronome Configuration": on OK choices[0].device holds the chosen output.
  virtual bool RunMetronome(records::MetronomeArgs& args, int beatsPerBar,
                            records::DeviceChoices& choices,
                            const std::vector<play::MidiDeviceInfo>& outputs) = 0;
  // "MIDI Devices".
  virtual bool RunMidiDevices(records::MidiDeviceArgs& args) = 0;
  virtual void ShowBusy(bool busy) = 0;
};

}  // namespace qv
