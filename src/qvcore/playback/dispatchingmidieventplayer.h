#pragma once
// An event sink that passes messages straight to the sink it wraps, on the calling thread,
// and posts every report (position, count-in, end) to the window thread, where the wrapped
// sink raises it. The reports of the play timer's thread then run their subscribers (the
// transport model, the frame window) on the window thread, and never under the tick lock.

#include <memory>

#include "qvcore/playback/imidieventplayer.h"

namespace qv {

class IWindowDispatcher;

class DispatchingMidiEventPlayer final : public IMidiEventPlayer {
 public:
  // The dispatcher is not owned and must outlive the sink and the tasks it posted.
  DispatchingMidiEventPlayer(std::shared_ptr<IMidiEventPlayer> sink, IWindowDispatcher* dispatcher);

  void CountInOver() override;
  void Finished(std::int32_t first, std::int32_t second) override;
  void ShortMessage(std::int32_t timeMs, midi::IMidiOutput* device, std::uint32_t message,
                    const std::string& text) override;
  void LongMessage(std::int32_t timeMs, midi::IMidiOutput* device,
                   std::span<const std::uint8_t> message) override;
  void Position(std::int32_t first, std::int32_t second) override;
  void RaiseEvent4() override;

 private:
  std::shared_ptr<IMidiEventPlayer> sink_;
  IWindowDispatcher* dispatcher_;
};

}  // namespace qv
