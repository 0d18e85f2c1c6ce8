#pragma once
// An event sink that passes every call on to two sinks, first then second: the playback's
// device sink and the player log.

#include <memory>

#include "qvcore/playback/imidieventplayer.h"

namespace qv {

class CompositeMidiEventPlayer final : public IMidiEventPlayer {
 public:
  // Neither sink may be null.
  CompositeMidiEventPlayer(std::shared_ptr<IMidiEventPlayer> first,
                           std::shared_ptr<IMidiEventPlayer> second);

  void CountInOver() override;
  void Finished(std::int32_t first, std::int32_t second) override;
  void ShortMessage(std::int32_t timeMs, midi::IMidiOutput* device, std::uint32_t message,
                    const std::string& text) override;
  void LongMessage(std::int32_t timeMs, midi::IMidiOutput* device,
                   std::span<const std::uint8_t> message) override;
  void Position(std::int32_t first, std::int32_t second) override;
  void RaiseEvent4() override;

 private:
  std::shared_ptr<IMidiEventPlayer> first_;
  std::shared_ptr<IMidiEventPlayer> second_;
};

}  // namespace qv
