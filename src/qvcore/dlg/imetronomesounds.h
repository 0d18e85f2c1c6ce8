#pragma once
// What the metronome dialog sounds: a test note on a thread of its own and the running clicks
// of the metronome preview. Called on the window thread; the completion of a test note runs
// on the note's thread. Destroying the sounds stops the clicks and waits for a test note.

#include <cstdint>
#include <functional>

#include "qvcore/playback/metronomepreview.h"

namespace qv::dlg {

class IMetronomeSounds {
 public:
  using Sound = MetronomePreview::ClickSound;

  virtual ~IMetronomeSounds() = default;
  // Plays the note on the device, then calls completion on the note's thread. Waits for the
  // test note before it, if one still plays.
  virtual void PlayTestNote(std::uint32_t device, const Sound& sound,
                            std::function<void()> completion) = 0;
  virtual void StartPreview(std::uint32_t device, const Sound& down, const Sound& up) = 0;
  // Returns once the click being played has ended.
  virtual void StopPreview() = 0;
};

}  // namespace qv::dlg
