#pragma once
// The buttons of the seven prototype palettes as data: where each sits, its bitmaps, and the
// object its click builds for the note tool.

#include <span>

#include "qvcore/frame/framechildren.h"
#include "qvcore/palettes/palettebutton.h"

namespace qv {

enum class PrototypeKind {
  Clef,             // value: clef type
  Ornament,         // value: symbol code (dynamics, ornaments)
  KeySig,           // value: key 1..15
  Event,            // value: status byte
  PitchWheel,       // value: status byte
  ChannelPressure,  // value: status byte
  SysEx,            // value: status byte
  Tempo,            // value: tempo
  PlayMarker,       // value: symbol code
  Region,           // value: object type; extra: number to show
  DoubleBar,
  EndOfSong,
  RepeatStart,
  RepeatEnd,
  Pad,          // extra: pad space
  CustomSpace,  // extra: factor
};

struct PrototypeButton {
  PaletteButton button;
  PrototypeKind kind;
  int value = 0;
  int extra = 0;
};

// The buttons of a prototype palette in table order; empty for the other palettes.
[[nodiscard]] std::span<const PrototypeButton> PrototypeButtons(PaletteKind palette);

// The ornament palette's "next ornament" command (note-entry key "O").
inline constexpr int kNextOrnamentCommand = 2317;

}  // namespace qv
