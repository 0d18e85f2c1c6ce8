#pragma once
// Sounds single notes: the note tool's dragged note, the metronome dialog's test notes and the
// metronome preview's clicks.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/midi/imidisystem.h"
#include "qvcore/playback/sharedmidiouthandle.h"

namespace qv::NotePreview {

// The output of that number from the process's device manager; empty when it cannot be opened.
[[nodiscard]] std::shared_ptr<play::SharedMidiOutHandle> OpenDevice(std::uint32_t number);

// Program change, channel volume and controller 27 at full, note on; after duration
// milliseconds (none when 0 or less) note off. Channel 0..15 (higher bits ignored); patch,
// pitch and velocity are clamped to 0..127. Blocks the calling thread for the duration; any
// thread. A null device plays nothing and logs why.
void PlayNote(midi::IMidiOutput* device, std::uint16_t channel, std::uint16_t patch,
              std::uint16_t pitch, std::uint16_t velocity, std::int32_t durationMs);

// Opens the device, plays the note, calls the completion and lets go of the device (closing it
// unless another owner holds it). The completion is called also when the device does not open.
void PlayNoteAsync(std::uint32_t number, std::uint16_t channel, std::uint16_t patch,
                   std::uint16_t pitch, std::uint16_t velocity, std::int32_t durationMs,
                   const std::function<void()>& completion);

}  // namespace qv::NotePreview
