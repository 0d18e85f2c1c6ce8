#pragma once
// Which events and controllers pass when a file is read, merged or written, the clipboard is
// pasted, the song is played or MIDI input is recorded. Stored under Filters.<set>.* as
// bit texts ("1" set, "0" clear, highest bit first) and a three-state text.

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "qvcore/foundation/error.h"

namespace qv {

class IConfig;

// The event and option bits of a filter, as the Paste Special dialog labels them; bits 12 and 17
// to 21 have no box there and are named by what the file readers and writers keep with them.
enum class FilterBit : std::size_t {
  UseCurrentTrack = 0,
  UseCurrentStave = 1,
  Tracks = 2,
  Staves = 3,
  MidiEvents = 4,
  TimeSignatures = 5,
  KeySignatures = 6,
  Tempo = 7,
  TrackName = 8,
  InstrumentName = 9,
  Lyrics = 10,
  ExtendedFlag = 11,
  SongTexts = 12,
  SystemExclusive = 13,
  GuitarTab = 14,
  Ornament = 15,
  TextEvents = 17,
  AlternateTextEvents = 18,  // a MIDI text event is read when this or TextEvents is set
  Copyright = 19,
  Markers = 20,
  CuePoints = 21,
  NoteOnOff = 25,
  Patch = 26,
  PitchBend = 27,
  AfterTouch = 28,
  ChannelPressure = 29,
};

class Filter {
 public:
  static constexpr std::size_t kFlagCount = 30;
  static constexpr std::size_t kControllerCount = 128;
  using Flags = std::bitset<kFlagCount>;
  using Controllers = std::bitset<kControllerCount>;

  // Control-change override on; bits 2 to 29 set; controllers 0 to 63 pass.
  Filter();
  Filter(std::optional<bool> overrideControlChange, const Flags& flags,
         const Controllers& controlChanges);

  [[nodiscard]] bool Test(FilterBit bit) const { return flags.test(static_cast<std::size_t>(bit)); }
  // A controller event passes when the override, if set, says so; else by its controller's bit.
  [[nodiscard]] bool PassesController(int controller) const {
    if (overrideControlChange) return *overrideControlChange;
    return controlChanges.test(static_cast<std::size_t>(controller & 0x7F));
  }
  // A track is chosen by Tracks or Use Current Track, a stave by Staves or Use Current Stave.
  [[nodiscard]] bool ChoosesTrack() const {
    return Test(FilterBit::Tracks) || Test(FilterBit::UseCurrentTrack);
  }
  [[nodiscard]] bool ChoosesStave() const {
    return Test(FilterBit::Staves) || Test(FilterBit::UseCurrentStave);
  }
  // An object is placed when both a track and a stave are chosen.
  [[nodiscard]] bool PassesPlacement() const { return ChoosesTrack() && ChoosesStave(); }

  std::optional<bool> overrideControlChange;  // unset: the dialog's indeterminate state
  Flags flags;
  Controllers controlChanges;  // bit n: controller n

  bool operator==(const Filter&) const = default;
};

// The text form of an N-bit set: N characters, bit 0 last.
inline constexpr std::string_view kDefaultFilterFlags = "111111111111111111111111111100";

// Reads a bit set from its text the way std::bitset does: at most N characters from the start,
// the last of them bit 0, missing high bits clear. Any other character than "0" and "1" among
// them is the error "invalid bitset char".
template <std::size_t N>
[[nodiscard]] Expected<std::bitset<N>> ParseBitText(std::string_view text) {
  const std::string_view used = text.substr(0, N);
  std::bitset<N> bits;
  for (std::size_t i = 0; i < used.size(); ++i) {
    const char c = used[used.size() - 1 - i];
    if (c != '0' && c != '1')
      return std::unexpected(Error::Make(ErrorKind::Malformed, "invalid bitset char"));
    bits.set(i, c == '1');
  }
  return bits;
}

// The filter of set `setName` ("Play", ...); a missing key gives that field's default. A flag
// or controller text with a character other than "0" and "1" is an error.
[[nodiscard]] Expected<Filter> ReadFilter(const IConfig& config, const std::string& setName);
// Writes the three keys of the set: the override as "true", "false" or "indeterminate", the
// flags as 30 characters and the controllers as 128.
void WriteFilter(IConfig& config, const std::string& setName, const Filter& filter);

}  // namespace qv
