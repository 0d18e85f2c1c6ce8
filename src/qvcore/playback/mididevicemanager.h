#pragma once
// Opens every MIDI device of the program: each device number at most once, the open handle
// shared among all who ask for it until the last owner lets go. Any thread; the maps are
// guarded by one mutex.

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>

#include "platform/midi/imidisystem.h"
#include "qvcore/playback/sharedmidiinhandle.h"
#include "qvcore/playback/sharedmidiouthandle.h"

namespace qv::play {

class MidiDeviceManager {
 public:
  explicit MidiDeviceManager(std::shared_ptr<midi::IMidiSystem> system);

  // The manager of the process. Until one is installed it is made over the Linux MIDI system
  // (built-in synthesizer and ALSA ports).
  [[nodiscard]] static std::shared_ptr<MidiDeviceManager> Global();
  // Replaces the process's manager by a new one over system (tests install a fake).
  static void InstallGlobal(std::shared_ptr<midi::IMidiSystem> system);

  // The open input of that number, or a newly opened one reporting to callback. A device that
  // is already open keeps the callback it was opened with. Empty, with the driver's text
  // logged, when the device cannot be opened.
  [[nodiscard]] std::shared_ptr<SharedMidiInHandle> OpenInputDevice(std::uint32_t number,
                                                                    midi::InputCallback callback);
  // The open output of that number, or a newly opened one; empty, with the driver's text
  // logged, when the device cannot be opened.
  [[nodiscard]] std::shared_ptr<SharedMidiOutHandle> OpenOutputDevice(std::uint32_t number);
  // The same, with the driver's reason when the device cannot be opened.
  using OpenedInput = std::expected<std::shared_ptr<SharedMidiInHandle>, midi::MidiFailure>;
  using OpenedOutput = std::expected<std::shared_ptr<SharedMidiOutHandle>, midi::MidiFailure>;
  [[nodiscard]] OpenedInput TryOpenInputDevice(std::uint32_t number, midi::InputCallback callback);
  [[nodiscard]] OpenedOutput TryOpenOutputDevice(std::uint32_t number);

  [[nodiscard]] midi::IMidiSystem& System() const { return *system_; }

 private:
  std::shared_ptr<midi::IMidiSystem> system_;
  std::mutex mutex_;
  // An entry is made on the first request for a number and never removed; it expires when the
  // device closes.
  std::map<std::uint32_t, std::weak_ptr<SharedMidiInHandle>> inputs_;
  std::map<std::uint32_t, std::weak_ptr<SharedMidiOutHandle>> outputs_;
};

}  // namespace qv::play
