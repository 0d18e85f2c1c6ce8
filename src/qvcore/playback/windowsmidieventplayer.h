#pragma once
// The event sink of a playback: messages go to their MIDI output device, reports become
// transport events of the notifier.

#include "qvcore/playback/imidieventplayer.h"

namespace qv {

class INotifier;

class WindowsMidiEventPlayer final : public IMidiEventPlayer {
 public:
  // The notifier is not owned and may be null (then no events are raised).
  explicit WindowsMidiEventPlayer(INotifier* notifier) : notifier_(notifier) {}
  ~WindowsMidiEventPlayer() override;

  void CountInOver() override;
  void Finished(std::int32_t first, std::int32_t second) override;
  // Sends to the device (nothing for a null device); the time and the text are not used, and
  // a failed send loses the message.
  void ShortMessage(std::int32_t timeMs, midi::IMidiOutput* device, std::uint32_t message,
                    const std::string& text) override;
  void LongMessage(std::int32_t timeMs, midi::IMidiOutput* device,
                   std::span<const std::uint8_t> message) override;
  void Position(std::int32_t first, std::int32_t second) override;
  void RaiseEvent4() override;

 private:
  INotifier* notifier_;
};

}  // namespace qv
