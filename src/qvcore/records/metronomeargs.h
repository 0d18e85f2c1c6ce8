#pragma once
// The metronome dialog's record: when it clicks, the down-beat and up-beat notes, the count-in
// and the output device. Channels and patches are as shown (one higher with the one-based
// preferences).

#include <array>
#include <cstdint>

#include "qvcore/records/midideviceargs.h"

namespace qv::records {

struct MetronomeArgs {
  bool clickWhileRecording = false;  // 3753 "Record"
  bool clickWhilePlaying = false;    // 3752 "Play"
  int downPitch = 50;                // 3754
  int downVelocity = 120;            // 3755
  int downDuration = 300;            // 3756
  int downChannel = 0;               // 3757
  int downPatch = 0;                 // 3758
  int upPitch = 60;                  // 3759
  int upVelocity = 100;              // 3760
  int upDuration = 200;              // 3761
  int upChannel = 0;                 // 3762
  int upPatch = 0;                   // 3763
  int countInBars = 0;               // 3776 "Count in (bars)"
  DeviceBox outputDevice;            // 3734
};

// A device the dialog chooses; the dialog sets the first record's number to its choice.
struct DeviceChoice {
  std::array<std::int32_t, 50> reserved{};
  std::uint32_t device = 0;
  std::int32_t unused = 0;
};

using DeviceChoices = std::array<DeviceChoice, 4>;

}  // namespace qv::records
