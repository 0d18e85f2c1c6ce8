#pragma once
// The metronome dialog's preview: plays the dialog's down and up clicks on a chosen output
// every 500 ms (down, up, up, up, down, ...), the first at once, without a song or the player,
// until it is stopped.
//
// Start and Stop on the window thread; the clicks play on the preview's own thread. Stop
// returns only after the click being played has ended, then lets go of the device.

#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace qv {

namespace play {
class SharedMidiOutHandle;
}  // namespace play

class MetronomePreview {
 public:
  // Results of Start.
  static constexpr std::int32_t kRunning = 0;
  static constexpr std::int32_t kTimerNotCreated = 3;
  static constexpr std::int32_t kDeviceNotOpen = 4;

  static constexpr std::int32_t kPeriodMs = 500;
  static constexpr std::int32_t kBeatsPerBar = 4;

  struct ClickSound {
    std::uint16_t channel = 0;
    std::uint16_t patch = 0;
    std::int32_t pitch = 0;  // MIDI key
    std::uint16_t velocity = 0;
    std::int32_t durationMs = 0;
  };

  MetronomePreview() = default;
  // Stops a running preview.
  ~MetronomePreview();
  MetronomePreview(const MetronomePreview&) = delete;
  MetronomePreview& operator=(const MetronomePreview&) = delete;

  // kRunning when it runs (also when it already ran); kDeviceNotOpen, with the reason logged,
  // when the output cannot be opened (nothing plays); kTimerNotCreated when the click thread
  // cannot be made.
  std::int32_t Start(std::int32_t deviceNumber, const ClickSound& down, const ClickSound& up);
  // Always 0.
  std::int32_t Stop();
  [[nodiscard]] bool IsRunning() const;

 private:
  static void Run(const std::stop_token& stop, std::shared_ptr<play::SharedMidiOutHandle> device,
                  ClickSound down, ClickSound up);

  mutable std::mutex mutex_;  // guards thread_; never held while waiting for the thread
  std::jthread thread_;
};

}  // namespace qv
