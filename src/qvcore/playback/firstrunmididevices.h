#pragma once
// The MIDI devices chosen on the first run of a new version, before the user folders are made.
// The choice is written to the configuration and to the control flags, so that the flags do
// not write the earlier numbers back at shut-down. Window thread.

#include <cstdint>

#include "qvcore/playback/mididevicelists.h"

namespace qv::play {

// The first output of technology FM synthesizer, synthesizer, square-wave synthesizer, MIDI
// port or mapper, in that order (else device 0) becomes the output of all four uses; then the
// input is chosen. Tells the user when there is no output.
void ChooseMidiOutputDevice(const MidiDeviceSettings& settings);
// Stores number as the output of all four uses and tells the user its name.
void StoreMidiOutputDevice(const MidiDeviceSettings& settings,
                           const midi::OutputCapabilities& capabilities, std::uint32_t number);
// Input 0 when there is one; tells the user either way.
void ChooseMidiInputDevice(const MidiDeviceSettings& settings);

}  // namespace qv::play
