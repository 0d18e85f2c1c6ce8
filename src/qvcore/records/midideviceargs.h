#pragma once
// The MIDI devices dialog's record: the two output options, the metronome's two modes and one
// box per device role, each filled with the device names.

#include <string>
#include <vector>

namespace qv::records {

// A drop-down list of device names: the names in device order, the chosen index (-1 for none)
// and the text shown, which is what the command reads back.
struct DeviceBox {
  std::vector<std::string> names;
  int selection = -1;
  std::string text;
  bool operator==(const DeviceBox&) const = default;
};

struct MidiDeviceArgs {
  bool allMidiOutput = false;       // 3721 "Send all output to Player Device"
  bool echoWhileRecording = false;  // 3725 "Echo while recording"
  bool metronomeOnRecord = false;   // 3728 "Record"
  bool metronomeOnPlay = false;     // 3729 "Play"
  DeviceBox playerDevice;           // 3720
  DeviceBox passThroughDevice;      // 3724
  DeviceBox metronomeDevice;        // 3727
  DeviceBox notePlayerDevice;       // 3731 "Note Player"
  DeviceBox recorderDevice;         // 3732 "Recorder"
};

}  // namespace qv::records
