/*
 * Binds FluidSynth at run time: dlopen maps the library, dlsym fills one typed pointer per
 * function, and the finished table is handed out read-only by Get. A table is handed out only when
 * every lookup succeeded, so a caller that gets a non-null pointer may call through each member
 * without testing it.
 */
#include "platform/midi/fluidsynthlibrary.h"

#include <dlfcn.h>

#include <optional>
#include <string>

#include "common/log.h"

namespace qv::midi {
namespace {

// Finds one function of the library; false, with the reason logged, when it is not there.
template <typename Function>
bool ResolveFluidFunction(void* handle, const char* name, Function& function) {
  // The cast takes its type from the field passed in, so the name and the field must belong
  // together: dlsym returns a bare address, and the compiler cannot notice a mismatched pair.
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (function != nullptr) return true;
  QV_LOG_ERROR("FluidSynth has no function {}", name);
  return false;
}

bool ResolveFluidFunctions(void* handle, FluidSynthLibrary& library) {
  // The chain stops at the first missing function, so at most one name is logged. A field added to
  // the struct needs a line here too, or it stays null in a table that counts as complete.
  return ResolveFluidFunction(handle, "new_fluid_settings", library.newSettings) &&
         ResolveFluidFunction(handle, "delete_fluid_settings", library.deleteSettings) &&
         ResolveFluidFunction(handle, "fluid_settings_setnum", library.settingsSetNum) &&
         ResolveFluidFunction(handle, "fluid_settings_setstr", library.settingsSetStr) &&
         ResolveFluidFunction(handle, "new_fluid_synth", library.newSynth) &&
         ResolveFluidFunction(handle, "delete_fluid_synth", library.deleteSynth) &&
         ResolveFluidFunction(handle, "new_fluid_audio_driver", library.newAudioDriver) &&
         ResolveFluidFunction(handle, "delete_fluid_audio_driver", library.deleteAudioDriver) &&
         ResolveFluidFunction(handle, "fluid_set_log_function", library.setLogFunction) &&
         ResolveFluidFunction(handle, "fluid_synth_sfload", library.sfload) &&
         ResolveFluidFunction(handle, "fluid_synth_noteoff", library.noteoff) &&
         ResolveFluidFunction(handle, "fluid_synth_noteon", library.noteon) &&
         ResolveFluidFunction(handle, "fluid_synth_key_pressure", library.keyPressure) &&
         ResolveFluidFunction(handle, "fluid_synth_cc", library.cc) &&
         ResolveFluidFunction(handle, "fluid_synth_program_change", library.programChange) &&
         ResolveFluidFunction(handle, "fluid_synth_channel_pressure", library.channelPressure) &&
         ResolveFluidFunction(handle, "fluid_synth_pitch_bend", library.pitchBend) &&
         ResolveFluidFunction(handle, "fluid_synth_sysex", library.sysex) &&
         ResolveFluidFunction(handle, "fluid_synth_system_reset", library.systemReset) &&
         ResolveFluidFunction(handle, "fluid_synth_all_notes_off", library.allNotesOff) &&
         ResolveFluidFunction(handle, "fluid_synth_all_sounds_off", library.allSoundsOff) &&
         ResolveFluidFunction(handle, "fluid_synth_write_float", library.writeFloat);
}

// Opened once and kept for the rest of the run: synthesizers are made and given back all along.
std::optional<FluidSynthLibrary> OpenFluidLibrary() {
  // RTLD_NOW binds the library's undefined functions here, so a missing one fails the open instead
  // of a later call.
  void* handle = dlopen(QV_FLUIDSYNTH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // Reading dlerror also clears it, so the text is fetched once and kept.
    const char* reason = dlerror();
    QV_LOG_ERROR("FluidSynth cannot be opened: {}", reason != nullptr ? reason : "");
    return std::nullopt;
  }
  FluidSynthLibrary library;
  if (!ResolveFluidFunctions(handle, library)) return std::nullopt;
  return library;
}

}  // namespace

const FluidSynthLibrary* FluidSynthLibrary::Get() {
  // Threads that arrive together wait for one initialization. An empty result is kept as well, so
  // a failed open is not tried again.
  static const std::optional<FluidSynthLibrary> library = OpenFluidLibrary();
  return library ? &*library : nullptr;
}

}  // namespace qv::midi
