/*
 * Plays one note by sending its whole message sequence from the calling thread, which sleeps
 * between note-on and note-off. The device comes from the shared manager, so a preview uses the
 * same handle as a player that has the port open.
 */
#include "qvcore/playback/notepreview.h"

#include <algorithm>
#include <thread>

#include "common/log.h"
#include "platform/midi/shortmessage.h"
#include "qvcore/playback/mididevicemanager.h"
#include "qvcore/playback/midistatus.h"

namespace qv::NotePreview {
namespace {

using namespace midistatus;

constexpr std::uint8_t kController27 = 27;
constexpr std::uint16_t kDataMax = 127;

std::uint8_t DataByte(std::uint16_t value) {
  // Clamps instead of masking: 200 becomes 127, where dropping the high bit would give 72.
  return static_cast<std::uint8_t>(std::min(value, kDataMax));
}

}  // namespace

std::shared_ptr<play::SharedMidiOutHandle> OpenDevice(std::uint32_t number) {
  return play::MidiDeviceManager::Global()->OpenOutputDevice(number);
}

void PlayNote(midi::IMidiOutput* device, std::uint16_t channel, std::uint16_t patch,
              std::uint16_t pitch, std::uint16_t velocity, std::int32_t durationMs) {
  if (device == nullptr) {
    QV_LOG_ERROR("no open MIDI output to play a note on");
    return;
  }
  // Masked so that it cannot spill into the status half of the byte: channel 17 becomes 1.
  const auto c = static_cast<std::uint8_t>(channel & 0x0F);
  const std::uint8_t key = DataByte(pitch);
  device->SendShort(midi::ShortMessage::Pack(kProgramChange | c, DataByte(patch)));
  device->SendShort(midi::ShortMessage::Pack(kControlChange | c, kChannelVolume, 127));
  device->SendShort(midi::ShortMessage::Pack(kControlChange | c, kController27, 127));
  device->SendShort(midi::ShortMessage::Pack(kNoteOn | c, key, DataByte(velocity)));
  if (durationMs > 0) {
    std::this_thread::sleep_until(std::chrono::steady_clock::now() +
                                  std::chrono::milliseconds{durationMs});
  }
  // Carries the same channel and key as the note-on, since that pair is what a note-off ends.
  device->SendShort(midi::ShortMessage::Pack(kNoteOff | c, key, 0));
}

void PlayNoteAsync(std::uint32_t number, std::uint16_t channel, std::uint16_t patch,
                   std::uint16_t pitch, std::uint16_t velocity, std::int32_t durationMs,
                   const std::function<void()>& completion) {
  auto device = OpenDevice(number);
  if (device) {
    PlayNote(&device->Device(), channel, patch, pitch, velocity, durationMs);
  }
  if (completion) {
    completion();
  }
  // Released only after the completion has returned, so the port is still open while it runs.
  device.reset();
}

}  // namespace qv::NotePreview
