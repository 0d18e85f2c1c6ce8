#pragma once
// The metronome dialog's real sounds: test notes through the note preview on a new thread
// each, the clicks through the metronome preview.

#include <future>

#include "qvcore/dlg/imetronomesounds.h"
#include "qvcore/playback/metronomepreview.h"

namespace qv::dlg {

class MetronomeSounds final : public IMetronomeSounds {
 public:
  MetronomeSounds() = default;
  // Stops the clicks, then waits for a test note still playing.
  ~MetronomeSounds() override;
  MetronomeSounds(const MetronomeSounds&) = delete;
  MetronomeSounds& operator=(const MetronomeSounds&) = delete;

  void PlayTestNote(std::uint32_t device, const Sound& sound,
                    std::function<void()> completion) override;
  void StartPreview(std::uint32_t device, const Sound& down, const Sound& up) override;
  void StopPreview() override;

 private:
  MetronomePreview preview_;
  std::future<void> testNote_;  // its destructor waits for the note's thread
};

}  // namespace qv::dlg
