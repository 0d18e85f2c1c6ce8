#pragma once
// The values a dialog field may hand on to MIDI, to the layout and to the score file, and the
// validator that holds a field to one of them. A value outside these would be cut or wrapped
// when the song is played, exported or saved (a tempo is written as 60000000 / tempo in 24 bits
// and as 16 bits), or would make a page that cannot be laid out.

#include <memory>

#include "qvcore/dlg/validator.h"

namespace qv::dlg {

struct ValueRange {
  int minimum = 0;
  int maximum = 0;
  bool operator==(const ValueRange&) const = default;
};

namespace valuerange {

// A MIDI data byte: key, velocity, volume, controller value.
inline constexpr ValueRange kMidiData{0, 127};
// Crotchets per minute.
inline constexpr ValueRange kTempo{4, 65535};
// Semitones added to every key of a track.
inline constexpr ValueRange kPitchOffset{-127, 127};
// The number and span of a tuplet.
inline constexpr ValueRange kTupletCount{1, 65535};
// A custom space's width factor, percent; wider than any page can lay out is refused.
inline constexpr ValueRange kSpaceFactor{0, 1000};

// Channels and patches as the user counts them: from `base` (0, or 1 when counted from 1).
[[nodiscard]] constexpr ValueRange Channel(int base) { return {base, base + 15}; }
[[nodiscard]] constexpr ValueRange Patch(int base) { return {base, base + 127}; }

}  // namespace valuerange

// A field that must hold a whole number in the range: only digits (and a sign where the range
// reaches below 0) can be typed, and OK refuses an empty text or a number outside with "value
// must be in range <min> to <max>".
[[nodiscard]] std::shared_ptr<Validator> NumberInRange(ValueRange range);

// A field that must hold a MIDI data byte as the event editors read it: in `base` 16 (with or
// without 0x) or 0 (decimal, or hexadecimal after 0x). OK refuses an empty text, a text that
// is not one whole number, or a number outside 0..127 with "value must be in range 0 to 127".
[[nodiscard]] std::shared_ptr<Validator> DataByteInBase(int base);

}  // namespace qv::dlg
