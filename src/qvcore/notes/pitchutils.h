#pragma once
// Conversions between the three forms of pitch: the MIDI pitch that is played (60 = middle
// C), the note pitch a music object stores (a diatonic step, 35 = middle C, with its
// accidental) and the display pitch, a position on a stave (35 = the middle line).
// Keys are key indexes 1..15 (8 = C major); an index outside that range is read as 8.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "qvcore/foundation/types.h"
#include "qvcore/model/keysigdetails.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/records/outputdevicetype.h"

namespace qv {

class IPageMeasure;
class Ruler;
class Stave;
struct StavePitch;

class PitchUtils {
 public:
  static constexpr std::int32_t kKeyRows = 15;
  static constexpr std::int32_t kLetters = 7;

  // "C", "D", "E", "F", "G", "A", "B".
  static const std::array<std::string_view, 7> NoteLetters;
  // Per accidental count -7..+7 (row count + 7): the semitone of each letter above the C of
  // its octave in that major key. Cb is -1, B# is 12.
  static const std::array<std::array<std::int32_t, 7>, 15> KeyScaleTable;
  // Per accidental count -7..+7: the spelling of each pitch class as a letter and accidental.
  struct Spelling {
    std::int32_t letter = 0;
    std::int32_t accidental = NotePitch::kAccidentalNone;
  };
  [[nodiscard]] static Spelling SpellingTable(std::int32_t accidentalCount,
                                              std::int32_t pitchClass);

  // Positioning type 2 keeps the display pitch, type 1 reads through the treble clef, any
  // other type through the given clef kind.
  [[nodiscard]] static std::int32_t DisplayPitchToNotePitch(std::int32_t clefKind,
                                                            std::int32_t positioningType,
                                                            std::int32_t displayPitch);
  // The inverse; a note pitch of -1 stays -1.
  [[nodiscard]] static std::int32_t NotePitchToDisplayPitch(std::int32_t clefKind,
                                                            std::int32_t positioningType,
                                                            std::int32_t notePitch);
  // Note pitch minus display pitch for a clef kind (treble 6, bass -6, ...); 0 for unknown.
  [[nodiscard]] static std::int32_t MidCOffsetForClef(std::int32_t clefKind);

  // Accidental 1 (as the key says) takes the key's scale; any other accidental alters the
  // C-major step and ignores the key. Step 35 in C major is 60.
  [[nodiscard]] static std::int32_t MidiPitchForNotePitch(std::int32_t keyIndex,
                                                          const NotePitch& pitch);
  [[nodiscard]] static std::int32_t MidiPitchForNotePitch(const KeySigDetails& key,
                                                          const NotePitch& pitch);
  // A MIDI pitch written in a key; MidiPitchForNotePitch of the result gives it back.
  [[nodiscard]] static NotePitch SpellPitchInKey(std::int32_t keyIndex, std::int32_t midiPitch);
  // The accidental of its own (natural, sharp, flat, double sharp or double flat, the plainer
  // first) with which the step sounds the MIDI pitch in any key; none when no accidental does.
  [[nodiscard]] static std::optional<std::int32_t> OwnAccidentalFor(std::int32_t step,
                                                                    std::int32_t midiPitch);
  // The pitch moved by semitones and spelt again in the key.
  [[nodiscard]] static NotePitch TransposeNotePitch(std::int32_t keyIndex, const NotePitch& pitch,
                                                    std::int32_t semitones);
  // The same operation under the name the document model uses.
  [[nodiscard]] static NotePitch ShiftNotePitch(std::int32_t keyIndex, const NotePitch& pitch,
                                                std::int32_t semitones) {
    return TransposeNotePitch(keyIndex, pitch, semitones);
  }

  // 0..6 for the capitals "C".."B"; -1 for anything else.
  [[nodiscard]] static std::int32_t NoteLetterIndex(std::string_view letter);
  // The step of a letter (0..6) in a scientific octave: octave 4, letter 0 is step 35.
  [[nodiscard]] static constexpr std::int64_t StepInOctave(std::int64_t octave,
                                                           std::int32_t letter) {
    return (octave + 1) * kLetters + letter;
  }
  [[nodiscard]] static std::int32_t GetOctave(std::int32_t midiPitch) { return midiPitch / 12; }

  // The page questions of a dragged or placed object, by its positioning type (its pitch
  // reference kind). clefKind is the kind of the clef in force at the object's tick on its
  // stave.
  // The stave under y and the stave position there (35 on the middle line), whatever the type.
  [[nodiscard]] static StavePitch GetStaveAndPitchFromY(const IPageMeasure& layout,
                                                        graphics::OutputDeviceType device,
                                                        const std::shared_ptr<Stave>& hint, int y);
  // Type 2 reads a stave position, type 1 a pitch under the default clef, any other type a
  // pitch under the clef kind at the tick. The stave is empty when none is found or it is gone.
  [[nodiscard]] static std::pair<std::shared_ptr<Stave>, int> GetStaveAndPitchFromYForType(
      const IPageMeasure& layout, graphics::OutputDeviceType device,
      const std::shared_ptr<Stave>& hint, int y, Tick tick, int positioningType, int clefKind);
  // Type 4 is placed by an offset from the ruler's top; every other type by stave position.
  [[nodiscard]] static int GetYFromStaveAndPitchForType(const IPageMeasure& layout,
                                                        const Ruler& ruler, int positioningType,
                                                        const StavePitch& position, int offset);
  // Type 2 by stave position, type 1 under the default clef, any other type under the clef
  // kind at the tick.
  [[nodiscard]] static int GetYForType(const IPageMeasure& layout, const Ruler& ruler,
                                       int positioningType, const StavePitch& pitch, Tick tick,
                                       int clefKind);
};

// The letter (0..6) and the octave of a note pitch.
[[nodiscard]] inline std::int32_t StepInOctave(std::int32_t notePitch) { return notePitch % 7; }
[[nodiscard]] inline std::int32_t OctaveOfStep(std::int32_t notePitch) { return notePitch / 7; }

}  // namespace qv
