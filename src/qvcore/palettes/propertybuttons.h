#pragma once
// The buttons of the note, rest and time-signature palettes as data, with the rest symbols
// of each note value and dot count.

#include <span>
#include <string>

#include "qvcore/palettes/palettebutton.h"

namespace qv {

enum class NoteButtonKind { NoteValue, Accidental, Accent, Dot, Orientation, HeadType };

// Fields that do not apply hold noteType 8, accent 1, accidental 1, alternateAccidental 1.
struct NoteButton {
  PaletteButton button;
  NoteButtonKind kind;
  int noteType = 8;
  int accent = 1;
  int accidental = 1;
  int alternateAccidental = 1;
};

// The dot button has noteType 8.
struct RestButton {
  PaletteButton button;
  int noteType = 8;
};

struct TimeSigButton {
  PaletteButton button;
  int numerator = 0;
  int denominator = 0;
  bool isAlternateDisplay = false;
};

[[nodiscard]] std::span<const NoteButton> NoteButtons();
[[nodiscard]] std::span<const RestButton> RestButtons();
[[nodiscard]] std::span<const TimeSigButton> TimeSigButtons();

inline constexpr int kNoteDotCommand = 2103;
inline constexpr int kNoteHeadTypeCommand = 2117;
inline constexpr int kRestDotCommand = 2810;

// The rest symbol of a note value (0..6) with 0, 1 or 2 dots; the crotchet rest (116) for
// any other combination.
[[nodiscard]] int RestSymbolCode(int noteType, int dots);

// "None" 1, "Flat" 2, "Sharp" 3, "Natural" 4, "DoubleFlat" 5, "DoubleSharp" 6, compared
// exactly; any other text gives 1.
[[nodiscard]] int AccidentalFromName(const std::string& name);

}  // namespace qv
