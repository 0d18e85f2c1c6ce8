/*
 * Runs a click loop on a background thread that owns its share of the output device. Start opens
 * the device before it makes the thread, and Stop takes the thread out of the member, asks it to
 * end and joins it. The mutex covers only the thread member, which also serves as the running
 * state.
 */
#include "qvcore/playback/metronomepreview.h"

#include <chrono>
#include <condition_variable>
#include <system_error>

#include "common/log.h"
#include "qvcore/playback/notepreview.h"
#include "qvcore/playback/sharedmidiouthandle.h"

namespace qv {

MetronomePreview::~MetronomePreview() { Stop(); }

std::int32_t MetronomePreview::Start(std::int32_t deviceNumber, const ClickSound& down,
                                     const ClickSound& up) {
  const std::scoped_lock lock(mutex_);
  // A second Start keeps the running clicks and ignores the new device and sounds.
  if (thread_.joinable()) return kRunning;
  auto device = NotePreview::OpenDevice(static_cast<std::uint32_t>(deviceNumber));
  if (!device) {
    QV_LOG_ERROR("the metronome preview cannot open MIDI output {}", deviceNumber);
    return kDeviceNotOpen;
  }
  try {
    // The sounds are copied and the device moved into the thread, so nothing refers back to the
    // caller's arguments.
    thread_ = std::jthread([device = std::move(device), down, up](std::stop_token stop) mutable {
      Run(stop, std::move(device), down, up);
    });
  } catch (const std::system_error& error) {
    QV_LOG_ERROR("cannot start the metronome preview: {}", error.what());
    return kTimerNotCreated;
  }
  return kRunning;
}

std::int32_t MetronomePreview::Stop() {
  std::jthread running;
  {
    const std::scoped_lock lock(mutex_);
    // Moving the thread out lets the join happen without the lock, and IsRunning answers false
    // from here on.
    running = std::move(thread_);
  }
  if (running.joinable()) {
    running.request_stop();
    running.join();
  }
  return 0;
}

bool MetronomePreview::IsRunning() const {
  const std::scoped_lock lock(mutex_);
  return thread_.joinable();
}

void MetronomePreview::Run(const std::stop_token& stop,
                           std::shared_ptr<play::SharedMidiOutHandle> device, ClickSound down,
                           ClickSound up) {
  using Clock = std::chrono::steady_clock;
  std::mutex mutex;
  std::condition_variable_any wake;
  auto due = Clock::now();
  for (std::int32_t count = 0; !stop.stop_requested(); ++count) {
    const ClickSound& click = count % kBeatsPerBar == 0 ? down : up;
    NotePreview::PlayNote(&device->Device(), click.channel, click.patch,
                          static_cast<std::uint16_t>(click.pitch), click.velocity,
                          click.durationMs);
    // Counted from the previous due time, not from now, so the time spent in PlayNote does not add
    // up as drift.
    due += std::chrono::milliseconds{kPeriodMs};
    std::unique_lock lock(mutex);
    // The predicate is never true, so only the due time or a stop request ends the wait; a stop
    // need not sit out the 500 ms.
    wake.wait_until(lock, stop, due, [] { return false; });
  }
}

}  // namespace qv
