/*
 * Converts between a pitch number and the octave and note texts, in both directions.
 * PitchFromTexts reads what was typed, and the two PitchTexts builders produce texts it can read
 * back. A leading sign separates the two forms: signed texts are offsets, unsigned ones an
 * absolute pitch spelt in the key.
 */
#include "qvcore/dlg/pitchtexts.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>

#include "qvcore/dlg/keypitchhelpers.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/model/musicobjectimpl.h"

namespace qv::dlg {
namespace {

bool IsSigned(std::string_view text) {
  return !text.empty() && (text.front() == '+' || text.front() == '-');
}

}  // namespace

std::optional<int> LeadingNumber(std::string_view text) {
  const auto start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  // std::from_chars takes a minus but not a plus, so the plus is dropped first.
  if (text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) return std::nullopt;
  (void)end;
  return value;
}

PitchEntry PitchFromTexts(int key, std::string_view octave, std::string_view note, int accidental) {
  if (IsSigned(octave) || IsSigned(note))
    return {PitchEntry::Kind::Offset, StringToInt(note) + 12 * StringToInt(octave)};
  if (octave == kMultiple || note == kMultiple || note.empty()) return {};
  const std::optional<int> octaveNumber = LeadingNumber(octave);
  const char letterText[] = {static_cast<char>(std::toupper(static_cast<unsigned char>(note[0]))),
                             '\0'};
  const int letter = constants::NoteLetterIndex(letterText);
  if (!octaveNumber || letter < 0) return {};
  // The helpers count octaves one higher than the text shows; PitchTextsFromPitch takes the one
  // off again.
  return {PitchEntry::Kind::Absolute,
          MidiPitchForKeyAndNote(key, *octaveNumber + 1, letter, accidental)};
}

PitchTexts PitchTextsFromText(int key, std::string_view text) {
  if (!IsSigned(text)) return PitchTextsFromPitch(key, StringToInt(text));
  const int semitones = StringToInt(text);
  // Division truncates towards zero, so both parts agree in sign: -5 gives "+0" and "-5". The
  // forced sign on zero keeps it readable as an offset.
  return {fmt::format("{:+}", semitones / 12), fmt::format("{:+}", semitones % 12), 0, false,
          kAccidentalNone};
}

PitchTexts PitchTextsFromPitch(int key, int pitch) {
  const SpelledPitch spelt = SpellMidiPitchInKey(key, pitch);
  return {fmt::format("{}", spelt.octave - 1), std::string(constants::NoteLetter(spelt.letter)),
          spelt.letter, true, spelt.accidental};
}

}  // namespace qv::dlg
