/*
 * Converts between written pitches (a diatonic step with an accidental), MIDI pitches and display
 * pitches, and passes y coordinates to the page layout. Steps count seven to the octave and MIDI
 * pitches twelve, both from the same zero, so step 35 and MIDI pitch 60 are the same C.
 * KeyScaleTable leads from steps to MIDI and kSpellingRows leads back; transposing uses one after
 * the other. Both tables list fifteen keys in the same order, from seven flats to seven sharps,
 * and must stay in step.
 */
#include "qvcore/notes/pitchutils.h"

#include <algorithm>

#include "common/log.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/notes/keysigutils.h"

namespace qv {
namespace {

constexpr std::int32_t kDisplayPitchType = 2;
// A positioning type, whereas kTrebleClef below is a clef kind, used as an index into
// kClefOffsets.
constexpr std::int32_t kTrebleClefType = 1;
constexpr std::int32_t kTrebleClef = 0;

// Indexed by clef kind, in diatonic steps: added to a display pitch it gives the note pitch,
// subtracted it leads back.
constexpr std::array<std::int32_t, 7> kClefOffsets{6, -6, 0, -2, 0, -1, 1};

// Cells: a letter, then "n" natural, "#" sharp, "b" flat, or nothing (as the key says).
using SpellingRow = std::array<std::string_view, 12>;
// The row is the number of sharps plus 7 (flats count negative), the column the pitch class from
// C. A bare letter takes the key's own alteration: in the first row, seven flats, "D" in column 1
// is D flat.
constexpr std::array<SpellingRow, 15> kSpellingRows{{
    {"Cn", "D", "Dn", "E", "F", "Fn", "G", "Gn", "A", "An", "B", "C"},
    {"Cn", "D", "Dn", "E", "En", "F", "G", "Gn", "A", "An", "B", "C"},
    {"C", "D", "Dn", "E", "En", "F", "G", "Gn", "A", "An", "B", "Bn"},
    {"C", "D", "Dn", "E", "En", "F", "Gb", "G", "A", "An", "B", "Bn"},
    {"C", "Db", "D", "E", "En", "F", "Gb", "G", "A", "An", "B", "Bn"},
    {"C", "Db", "D", "E", "En", "F", "Gb", "G", "Ab", "A", "B", "Bn"},
    {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "B", "Bn"},
    {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"},
    {"C", "C#", "D", "D#", "E", "Fn", "F", "G", "G#", "A", "A#", "B"},
    {"Cn", "C", "D", "D#", "E", "Fn", "F", "G", "G#", "A", "A#", "B"},
    {"Cn", "C", "D", "D#", "E", "Fn", "F", "Gn", "G", "A", "A#", "B"},
    {"Cn", "C", "Dn", "D", "E", "Fn", "F", "Gn", "G", "A", "A#", "B"},
    {"Cn", "C", "Dn", "D", "E", "Fn", "F", "Gn", "G", "An", "A", "B"},
    {"Cn", "C", "Dn", "D", "En", "E", "F", "Gn", "G", "An", "A", "B"},
    {"B", "C", "Dn", "D", "En", "E", "F", "Gn", "G", "An", "A", "Bn"},
}};

// A cell with a mark other than "n" or "#" is read as flat.
std::int32_t AccidentalOfMark(std::string_view cell) {
  if (cell.size() < 2) return accidental::kFromKey;
  switch (cell[1]) {
    case 'n':
      return accidental::kNatural;
    case '#':
      return accidental::kSharp;
    default:
      return accidental::kFlat;
  }
}

// Key indexes start at 1, so index 8 is row 7, the key without sharps or flats. The result indexes
// a table unchecked and relies on ValidKeyIndex answering 1 to 15.
std::size_t RowOfKey(std::int32_t keyIndex) {
  return static_cast<std::size_t>(bl::KeySigUtils::ValidKeyIndex(keyIndex) - 1);
}

// Division rounding toward minus infinity, so that the steps just below 0 (a B# spelt
// from MIDI pitch 0) still convert back.
std::int32_t FloorDiv(std::int32_t value, std::int32_t divisor) {
  // For step -1, -1 / 7 is 0 with remainder -1, so one is taken off and the octave is -1. The
  // divisor must be positive.
  return value / divisor - ((value % divisor) < 0 ? 1 : 0);
}
// Answers 0 to divisor - 1 for negative values too, so the result can serve as a table column: -1
// by 7 gives 6.
std::int32_t FloorMod(std::int32_t value, std::int32_t divisor) {
  return value - FloorDiv(value, divisor) * divisor;
}

}  // namespace

const std::array<std::string_view, 7> PitchUtils::NoteLetters{"C", "D", "E", "F", "G", "A", "B"};

// Columns follow NoteLetters; values are semitones above the C natural of the step's octave. The
// -1 for C flat and the 12 for B sharp stay outside 0 to 11 on purpose of the sum: adding 12 per
// octave then gives the right pitch without a special case.
const std::array<std::array<std::int32_t, 7>, 15> PitchUtils::KeyScaleTable{{
    {-1, 1, 3, 4, 6, 8, 10},  // -7 Cb
    {-1, 1, 3, 5, 6, 8, 10},  // -6 Gb
    {0, 1, 3, 5, 6, 8, 10},   // -5 Db
    {0, 1, 3, 5, 7, 8, 10},   // -4 Ab
    {0, 2, 3, 5, 7, 8, 10},   // -3 Eb
    {0, 2, 3, 5, 7, 9, 10},   // -2 Bb
    {0, 2, 4, 5, 7, 9, 10},   // -1 F
    {0, 2, 4, 5, 7, 9, 11},   //  0 C
    {0, 2, 4, 6, 7, 9, 11},   // +1 G
    {1, 2, 4, 6, 7, 9, 11},   // +2 D
    {1, 2, 4, 6, 8, 9, 11},   // +3 A
    {1, 3, 4, 6, 8, 9, 11},   // +4 E
    {1, 3, 4, 6, 8, 10, 11},  // +5 B
    {1, 3, 5, 6, 8, 10, 11},  // +6 F#
    {1, 3, 5, 6, 8, 10, 12},  // +7 C#
}};

// Counts beyond seven are clamped and any pitch class is wrapped. One sharp and pitch class 5 give
// row 8, cell "Fn": letter 3 with a natural.
PitchUtils::Spelling PitchUtils::SpellingTable(std::int32_t accidentalCount,
                                               std::int32_t pitchClass) {
  const auto row = static_cast<std::size_t>(std::clamp(accidentalCount, -7, 7) + 7);
  const std::string_view cell =
      kSpellingRows[row][static_cast<std::size_t>(FloorMod(pitchClass, 12))];
  return {NoteLetterIndex(cell.substr(0, 1)), AccidentalOfMark(cell)};
}

std::int32_t PitchUtils::MidCOffsetForClef(std::int32_t clefKind) {
  // An unknown clef kind gets offset 0, so pitches pass through unchanged.
  if (clefKind < 0 || clefKind >= static_cast<std::int32_t>(kClefOffsets.size())) return 0;
  return kClefOffsets[static_cast<std::size_t>(clefKind)];
}

// Display pitch 29 with clef kind 0 becomes 29 + 6 = 35. A display-type pitch needs no offset, and
// the treble type ignores the clef given.
std::int32_t PitchUtils::DisplayPitchToNotePitch(std::int32_t clefKind,
                                                 std::int32_t positioningType,
                                                 std::int32_t displayPitch) {
  if (positioningType == kDisplayPitchType) return displayPitch;
  const std::int32_t clef = positioningType == kTrebleClefType ? kTrebleClef : clefKind;
  const std::int32_t result = displayPitch + MidCOffsetForClef(clef);
  QV_LOG_DEBUG("pitch {} rval {}", displayPitch, result);
  return result;
}

std::int32_t PitchUtils::NotePitchToDisplayPitch(std::int32_t clefKind,
                                                 std::int32_t positioningType,
                                                 std::int32_t notePitch) {
  // The value for "no pitch" is passed on as it is; an offset would turn it into an ordinary
  // number.
  if (notePitch == NotePitch::kNoPitch || positioningType == kDisplayPitchType) return notePitch;
  const std::int32_t clef = positioningType == kTrebleClefType ? kTrebleClef : clefKind;
  const std::int32_t result = notePitch - MidCOffsetForClef(clef);
  QV_LOG_DEBUG("pitch {} rval {}", notePitch, result);
  return result;
}

// Without an accidental of its own the step follows the key; with one, the key is ignored and the
// accidental alters the natural letter. Step 38 is octave 5, column 3: with one sharp in the key
// it gives 6 + 60 = 66, with its own natural 65.
std::int32_t PitchUtils::MidiPitchForNotePitch(std::int32_t keyIndex, const NotePitch& pitch) {
  const auto column = static_cast<std::size_t>(FloorMod(pitch.step, 7));
  const std::int32_t octave = FloorDiv(pitch.step, 7);
  std::int32_t base = 0;
  if (pitch.accidental == accidental::kFromKey) {
    base = KeyScaleTable[RowOfKey(keyIndex)][column];
  } else {
    base = KeyScaleTable[7][column] + AccidentalAlteration(pitch.accidental);
  }
  return base + 12 * octave;
}

std::int32_t PitchUtils::MidiPitchForNotePitch(const KeySigDetails& key, const NotePitch& pitch) {
  return MidiPitchForNotePitch(key.keySigType, pitch);
}

// The inverse of MidiPitchForNotePitch for the spelling the key prefers: 66 with one sharp has the
// cell "F", so the step is 5 * 7 + 3 = 38 with the accidental left to the key.
NotePitch PitchUtils::SpellPitchInKey(std::int32_t keyIndex, std::int32_t midiPitch) {
  const std::int32_t count =
      bl::KeySigUtils::KeyIndexToSharps(bl::KeySigUtils::ValidKeyIndex(keyIndex));
  const std::int32_t pitchClass = FloorMod(midiPitch, 12);
  const Spelling cell = SpellingTable(count, pitchClass);
  std::int32_t step = FloorDiv(midiPitch, 12) * 7 + cell.letter;
  // In seven flats, 59 first gives step 28 and then 35, which converts back as -1 + 60. In seven
  // sharps, 60 gives 41 and then 34, which converts back as 12 + 48.
  if (cell.letter == 0 && pitchClass == 11) step += 7;  // Cb belongs to the next octave
  if (cell.letter == 6 && pitchClass == 0) step -= 7;   // B# to the previous one
  return {step, cell.accidental};
}

// Finds the accidental that makes this step sound the MIDI pitch. Step 35 with 61 gives a sharp;
// with 63 no accidental reaches it, and the answer is empty.
std::optional<std::int32_t> PitchUtils::OwnAccidentalFor(std::int32_t step,
                                                         std::int32_t midiPitch) {
  constexpr std::array kOwn{accidental::kNatural, accidental::kSharp, accidental::kFlat,
                            accidental::kDoubleSharp, accidental::kDoubleFlat};
  // Any valid index would do, since the codes tried here never take their alteration from the key.
  constexpr std::int32_t kAnyKey = 8;
  const auto* found = std::ranges::find_if(kOwn, [&](std::int32_t code) {
    return MidiPitchForNotePitch(kAnyKey, NotePitch{step, code}) == midiPitch;
  });
  if (found == kOwn.end()) return std::nullopt;
  return *found;
}

// The result is spelt afresh for the key, so an accidental of the note's own may not survive:
// without sharps or flats in the key, G flat moved by 0 semitones comes back as F sharp.
NotePitch PitchUtils::TransposeNotePitch(std::int32_t keyIndex, const NotePitch& pitch,
                                         std::int32_t semitones) {
  return SpellPitchInKey(keyIndex, MidiPitchForNotePitch(keyIndex, pitch) + semitones);
}

// Matches one capital letter exactly; "F#" or "f" gives -1.
std::int32_t PitchUtils::NoteLetterIndex(std::string_view letter) {
  const auto found = std::ranges::find(NoteLetters, letter);
  if (found == NoteLetters.end()) return -1;
  return static_cast<std::int32_t>(found - NoteLetters.begin());
}

StavePitch PitchUtils::GetStaveAndPitchFromY(const IPageMeasure& layout,
                                             graphics::OutputDeviceType device,
                                             const std::shared_ptr<Stave>& hint, int y) {
  return layout.GetStavePositionFromY(device, hint, y);
}

std::pair<std::shared_ptr<Stave>, int> PitchUtils::GetStaveAndPitchFromYForType(
    const IPageMeasure& layout, graphics::OutputDeviceType device,
    const std::shared_ptr<Stave>& hint, int y, Tick tick, int positioningType, int clefKind) {
  StavePitch found;
  if (positioningType == pitchreference::kDisplayPosition) {
    found = layout.GetStavePositionFromY(device, hint, y);
  } else if (positioningType == pitchreference::kTrebleClef) {
    found = layout.GetPitchFromYDefaultClef(hint, y);
  } else {
    found = layout.GetPitchFromY(hint, clefKind, y, tick);
  }
  // The stave is held weakly, so the first member can be null and callers must test it.
  return {found.stave.lock(), found.pitch};
}

// The event type takes offset from the top of the measure and ignores the position; the other
// types ignore offset.
int PitchUtils::GetYFromStaveAndPitchForType(const IPageMeasure& layout, const Ruler& ruler,
                                             int positioningType, const StavePitch& position,
                                             int offset) {
  if (positioningType == pitchreference::kEvent) return layout.MeasureOf(ruler).GetTop() + offset;
  return layout.GetYFromStavePosition(ruler, position);
}

// Chooses by positioning type just as GetStaveAndPitchFromYForType does in the other direction; a
// type added to one needs its counterpart in the other.
int PitchUtils::GetYForType(const IPageMeasure& layout, const Ruler& ruler, int positioningType,
                            const StavePitch& pitch, Tick tick, int clefKind) {
  if (positioningType == pitchreference::kDisplayPosition) {
    return layout.GetYFromStavePosition(ruler, pitch);
  }
  if (positioningType == pitchreference::kTrebleClef) {
    return layout.GetYFromPitchDefaultClef(pitch);
  }
  return layout.GetYFromPitch(pitch, clefKind, tick);
}

}  // namespace qv
