#pragma once
// Keys, pitches and duration names as the dialogs show them. A key is an index 1..15 (8 is
// C major); accidental codes are 1 none, 2 flat, 3 sharp, 4 natural, 5 double flat,
// 6 double sharp; a diatonic step is octave × 7 + letter (C 0 .. B 6).

#include <cstdint>
#include <string>

#include "qvcore/foundation/types.h"

namespace qv {
class NoteDurationNames;
}  // namespace qv

namespace qv::dlg {

inline constexpr int kAccidentalNone = 1;
inline constexpr int kAccidentalFlat = 2;
inline constexpr int kAccidentalSharp = 3;
inline constexpr int kAccidentalNatural = 4;
inline constexpr int kAccidentalDoubleFlat = 5;
inline constexpr int kAccidentalDoubleSharp = 6;

struct SpelledPitch {
  int accidental = kAccidentalNone;
  int letter = 0;  // 0..6
  int octave = 0;  // step / 7: middle C is octave 5
  bool operator==(const SpelledPitch&) const = default;
};

struct KeyChoice {
  int key = 0;  // 0: no major key has that spelling
  int carried = 0;
  bool operator==(const KeyChoice&) const = default;
};

// The MIDI pitch of step letter + 7 × octave with the accidental, in the key.
[[nodiscard]] int MidiPitchForKeyAndNote(int key, int octave, int letter, int accidental);
// A MIDI pitch spelt in the key.
[[nodiscard]] SpelledPitch SpellMidiPitchInKey(int key, int midiPitch);
// Semitones from the first key's tonic to the second's, -6..6.
[[nodiscard]] int KeyInterval(int keyFrom, int keyTo);
// The major key on a tonic offset -12..24 from C, spelt with sharps when preference is the
// sharp code 3, with flats otherwise; an offset outside the range gives key 0.
[[nodiscard]] KeyChoice KeyForTonic(int semitones, int preference, int carried);
// The name of the first entry of that duration; empty when none has it.
[[nodiscard]] std::string DurationName(const NoteDurationNames& names, Tick duration);

}  // namespace qv::dlg
