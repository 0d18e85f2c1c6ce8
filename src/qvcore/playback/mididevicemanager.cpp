/*
 * Hands out shared handles to MIDI ports. A request looks up its number in a map of weak pointers:
 * a live entry is returned as it is, otherwise the port is opened through the MIDI system and the
 * new handle is remembered. The callers own the handles; the maps only observe them, so a port can
 * be opened anew once its last owner has gone.
 */
#include "qvcore/playback/mididevicemanager.h"

#include "common/log.h"
#include "platform/midi/fluidsynthoutput.h"
#include "platform/midi/linuxmidisystem.h"

namespace qv::play {
namespace {

std::mutex globalMutex;
std::shared_ptr<MidiDeviceManager> globalManager;

}  // namespace

MidiDeviceManager::MidiDeviceManager(std::shared_ptr<midi::IMidiSystem> system)
    : system_(std::move(system)) {}

std::shared_ptr<MidiDeviceManager> MidiDeviceManager::Global() {
  // Guards the pointer only. The caller gets its own share, so a manager in use outlives a later
  // InstallGlobal.
  const std::scoped_lock lock(globalMutex);
  if (!globalManager) {
    globalManager = std::make_shared<MidiDeviceManager>(
        std::make_shared<midi::LinuxMidiSystem>(midi::FluidSynthOutput::kDefaultSoundFont));
  }
  return globalManager;
}

void MidiDeviceManager::InstallGlobal(std::shared_ptr<midi::IMidiSystem> system) {
  auto manager = std::make_shared<MidiDeviceManager>(std::move(system));
  const std::scoped_lock lock(globalMutex);
  globalManager = std::move(manager);
}

std::shared_ptr<SharedMidiInHandle> MidiDeviceManager::OpenInputDevice(
    std::uint32_t number, midi::InputCallback callback) {
  // The driver's reason is dropped here; the call below has already logged it.
  return TryOpenInputDevice(number, std::move(callback)).value_or(nullptr);
}

std::shared_ptr<SharedMidiOutHandle> MidiDeviceManager::OpenOutputDevice(std::uint32_t number) {
  return TryOpenOutputDevice(number).value_or(nullptr);
}

MidiDeviceManager::OpenedInput MidiDeviceManager::TryOpenInputDevice(std::uint32_t number,
                                                                     midi::InputCallback callback) {
  // Held while the driver opens the port, so two threads asking for the same number cannot both
  // open it.
  const std::scoped_lock lock(mutex_);
  // A number seen for the first time gets an empty entry, which fails to lock just as an expired
  // one does.
  std::weak_ptr<SharedMidiInHandle>& entry = inputs_[number];
  if (auto open = entry.lock()) {
    return open;
  }
  auto input = system_->OpenInput(number, std::move(callback));
  if (!input) {
    QV_LOG_ERROR("error {} opening MIDI input", midi::MidiErrorText(input.error()));
    return std::unexpected(input.error());
  }
  auto handle = std::make_shared<SharedMidiInHandle>(number, std::move(*input));
  entry = handle;
  return handle;
}

MidiDeviceManager::OpenedOutput MidiDeviceManager::TryOpenOutputDevice(std::uint32_t number) {
  const std::scoped_lock lock(mutex_);
  std::weak_ptr<SharedMidiOutHandle>& entry = outputs_[number];
  if (auto open = entry.lock()) {
    return open;
  }
  auto output = system_->OpenOutput(number);
  if (!output) {
    QV_LOG_ERROR("error {} opening MIDI output", midi::MidiErrorText(output.error()));
    return std::unexpected(output.error());
  }
  auto handle = std::make_shared<SharedMidiOutHandle>(number, std::move(*output));
  entry = handle;
  return handle;
}

}  // namespace qv::play
