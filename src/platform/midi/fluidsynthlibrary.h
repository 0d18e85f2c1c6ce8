#pragma once
// FluidSynth, opened when the synthesizer is first loaded rather than with the program: it
// brings two dozen sound-file and audio libraries of its own, a fifth of all the program
// would otherwise map and relocate before its first window.

#include <fluidsynth.h>

namespace qv::midi {

struct FluidSynthLibrary {
  decltype(&::new_fluid_settings) newSettings = nullptr;
  decltype(&::delete_fluid_settings) deleteSettings = nullptr;
  decltype(&::fluid_settings_setnum) settingsSetNum = nullptr;
  decltype(&::fluid_settings_setstr) settingsSetStr = nullptr;
  decltype(&::new_fluid_synth) newSynth = nullptr;
  decltype(&::delete_fluid_synth) deleteSynth = nullptr;
  decltype(&::new_fluid_audio_driver) newAudioDriver = nullptr;
  decltype(&::delete_fluid_audio_driver) deleteAudioDriver = nullptr;
  decltype(&::fluid_set_log_function) setLogFunction = nullptr;
  decltype(&::fluid_synth_sfload) sfload = nullptr;
  decltype(&::fluid_synth_noteoff) noteoff = nullptr;
  decltype(&::fluid_synth_noteon) noteon = nullptr;
  decltype(&::fluid_synth_key_pressure) keyPressure = nullptr;
  decltype(&::fluid_synth_cc) cc = nullptr;
  decltype(&::fluid_synth_program_change) programChange = nullptr;
  decltype(&::fluid_synth_channel_pressure) channelPressure = nullptr;
  decltype(&::fluid_synth_pitch_bend) pitchBend = nullptr;
  decltype(&::fluid_synth_sysex) sysex = nullptr;
  decltype(&::fluid_synth_system_reset) systemReset = nullptr;
  decltype(&::fluid_synth_all_notes_off) allNotesOff = nullptr;
  decltype(&::fluid_synth_all_sounds_off) allSoundsOff = nullptr;
  decltype(&::fluid_synth_write_float) writeFloat = nullptr;

  // The library, opened on the first call (from any thread); null, with the reason logged,
  // when it or one of its functions cannot be found.
  static const FluidSynthLibrary* Get();
};

}  // namespace qv::midi
