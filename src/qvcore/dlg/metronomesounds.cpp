/*
 * Plays the metronome dialog's sounds: a test note on its own std::async task, the clicks through
 * a preview that is started and stopped. One future holds the latest test note, so a new note,
 * like the destructor, first waits for the old task to end.
 */
#include "qvcore/dlg/metronomesounds.h"

#include <system_error>

#include "common/log.h"
#include "qvcore/playback/notepreview.h"

namespace qv::dlg {

MetronomeSounds::~MetronomeSounds() {
  preview_.Stop();
  if (testNote_.valid()) testNote_.wait();
}

void MetronomeSounds::PlayTestNote(std::uint32_t device, const Sound& sound,
                                   std::function<void()> completion) {
  if (testNote_.valid()) testNote_.wait();
  try {
    testNote_ = std::async(std::launch::async, [device, sound, completion] {
      NotePreview::PlayNoteAsync(device, sound.channel, sound.patch,
                                 static_cast<std::uint16_t>(sound.pitch), sound.velocity,
                                 sound.durationMs, completion);
    });
  } catch (const std::system_error& error) {
    QV_LOG_ERROR("cannot start the test note: {}", error.what());
    // No task was started to report the end of the note, so the completion runs here, on the
    // caller's thread; a caller waiting for it would otherwise stay blocked.
    if (completion) completion();
  }
}

void MetronomeSounds::StartPreview(std::uint32_t device, const Sound& down, const Sound& up) {
  const std::int32_t result = preview_.Start(static_cast<std::int32_t>(device), down, up);
  if (result != MetronomePreview::kRunning)
    QV_LOG_WARN("the metronome preview did not start ({})", result);
}

void MetronomeSounds::StopPreview() { preview_.Stop(); }

}  // namespace qv::dlg
