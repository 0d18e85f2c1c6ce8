#pragma once
// The MIDI devices by number and name for the device dialogs, the default input and output
// devices, and storing those defaults in the configuration and the control flags. Window
// thread; the system is asked afresh on every call.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/midi/imidisystem.h"

namespace qv {
class ControlFlags;
class IConfig;
class IMessageBox;
class IQVBaseWindow;
}  // namespace qv

namespace qv::play {

struct MidiDeviceInfo {
  std::uint32_t number{};
  std::string name;
  bool operator==(const MidiDeviceInfo&) const = default;
};

// Where a device choice is stored and how the user is told.
struct MidiDeviceSettings {
  const midi::IMidiSystem& system;
  IConfig& config;
  ControlFlags& controlFlags;
  IMessageBox& messageBox;
  IQVBaseWindow* owner = nullptr;  // owner of the message boxes
};

// The configuration keys of the devices.
inline constexpr const char* kRecordDeviceKey = "Record.Device";
inline constexpr const char* kConfigureDevicesKey = "configure.mididevices";

inline constexpr const char* kNoInputText =
    "No MIDI input devices were found. You may need to reconfigure your system";
inline constexpr const char* kNoOutputText =
    "No MIDI output devices were found. You may need to reconfigure your system";

// Input devices 0, 1, ... with their names.
[[nodiscard]] std::vector<MidiDeviceInfo> GetMidiInDeviceNames(const midi::IMidiSystem& system);
// Output devices 0, 1, ..., then always the mapper (kMidiMapper).
[[nodiscard]] std::vector<MidiDeviceInfo> GetMidiOutDeviceNames(const midi::IMidiSystem& system);
// Input device 0, or nothing when there is no input.
[[nodiscard]] std::optional<MidiDeviceInfo> GetDefaultMidiInDevice(const midi::IMidiSystem& system);
// The first FM synthesizer, else synthesizer, square-wave synthesizer, MIDI port; else
// device 0; nothing when there is no output.
[[nodiscard]] std::optional<MidiDeviceInfo> GetDefaultMidiOutDevice(
    const midi::IMidiSystem& system);

// Store the default input (Record.Device) or output (the four output keys) in the
// configuration and the control flags and tell the user which device it is, or that there is
// none (then nothing is stored).
void SetDefaultMidiInDevice(const MidiDeviceSettings& settings);
void SetDefaultMidiOutDevices(const MidiDeviceSettings& settings);

// At start-up, when configure.mididevices is set: both defaults, a note on what was done, and
// the key cleared.
void ConfigureDefaultMidiDevices(const MidiDeviceSettings& settings);

// Writes number to the four output keys and the control flags' four output devices.
void StoreMidiOutputNumber(const MidiDeviceSettings& settings, std::uint32_t number);
// Writes number to Record.Device and the control flags' recorder device.
void StoreMidiInputNumber(const MidiDeviceSettings& settings, std::uint32_t number);

// Shows text in an OK box under the program's caption.
void TellUser(const MidiDeviceSettings& settings, const std::string& text,
              std::uint32_t styleWord = 0);

}  // namespace qv::play
