#pragma once
// A pitch as the note dialogs show it: an octave text (scientific, middle C in octave 4) and a
// note letter with an accidental, or, for a change to many notes, signed octave and semitone
// offsets ("+1", "-2"). Keys are key indexes 1..15 (8 is C major).

#include <optional>
#include <string>
#include <string_view>

namespace qv::dlg {

inline constexpr std::string_view kMultiple = "[multiple]";

struct PitchTexts {
  std::string octave;
  std::string note;
  int letter = 0;        // 0..6 into C, D, E, F, G, A, B
  bool absolute = true;  // false: the texts are signed offsets
  int accidental = 1;    // accidental code, 1 none
  bool operator==(const PitchTexts&) const = default;
};

// What a pair of pitch texts asks for.
struct PitchEntry {
  enum class Kind { NoChange, Absolute, Offset };
  Kind kind = Kind::NoChange;
  int value = 0;  // a MIDI pitch, or semitones
  bool operator==(const PitchEntry&) const = default;
};

// "+"/"-" in front of either text: the offset note + 12 × octave. "[multiple]" in either:
// no change. Otherwise the MIDI pitch of the letter in the octave with the accidental; an
// octave without a leading number or a note without a letter C..B is no change either, so a
// typed text never throws.
[[nodiscard]] PitchEntry PitchFromTexts(int key, std::string_view octave, std::string_view note,
                                        int accidental);
// A signed text gives the offset texts ("-14": "-1" and "-2"); any other text is read as a
// MIDI pitch.
[[nodiscard]] PitchTexts PitchTextsFromText(int key, std::string_view text);
// The pitch spelt in the key: 60 in C major is octave "4", note "C".
[[nodiscard]] PitchTexts PitchTextsFromPitch(int key, int pitch);

// The decimal number at the start of a text after blanks, with an optional sign; empty when
// there is none or it leaves 32 bits.
[[nodiscard]] std::optional<int> LeadingNumber(std::string_view text);

}  // namespace qv::dlg
