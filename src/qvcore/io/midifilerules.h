#pragma once
// What the MIDI file reader's parts and the writer share: the channel of a track not given one
// yet, the objects that sound, and a missing filter that passes everything.

#include <algorithm>
#include <array>
#include <cstdint>

#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/objectcodes.h"

namespace qv::midifile {

inline constexpr std::uint8_t kUnsetChannel = 255;

[[nodiscard]] inline bool Has(const Filter* filter, FilterBit bit) {
  return !filter || filter->Test(bit);
}
[[nodiscard]] inline bool TrackChoice(const Filter* filter) {
  return !filter || filter->ChoosesTrack();
}
[[nodiscard]] inline bool StaveChoice(const Filter* filter) {
  return !filter || filter->ChoosesStave();
}

[[nodiscard]] inline bool IsPlayable(int objectType) {
  static constexpr std::array kPlayable{
      ObjectType::Note,       ObjectType::Event,      ObjectType::ChannelPressure,
      ObjectType::PitchWheel, ObjectType::AfterTouch, ObjectType::SysEx};
  return std::find(kPlayable.begin(), kPlayable.end(), static_cast<ObjectType>(objectType)) !=
         kPlayable.end();
}

}  // namespace qv::midifile
