/*
 * Tables of worked cases for converting between staff steps with accidentals, MIDI pitches and
 * display positions. Steps count seven to the octave, so 35 is middle C and 41 the B above it;
 * keys run from 1 (seven flats) through 8 (C major) to 15 (seven sharps). Sounding and spelling
 * are tested apart and then as inverses, and transposition is checked by the spelling it returns.
 */
#include "qvcore/notes/pitchutils.h"

#include <gtest/gtest.h>

#include "qvcore/foundation/objectcodes.h"

namespace qv {
namespace {

using namespace accidental;

TEST(PitchUtilsTest, MidiPitchForNotePitch) {
  struct Row {
    const char* name;
    std::int32_t key;
    NotePitch pitch;
    std::int32_t midi;
  };
  // The octave is step / 7 and the letter its remainder: 41 is octave 5, letter 6, so 5 * 12 + 11
  // = 71. kFromKey then applies the key's accidental, giving 70 in F major, while kNone and
  // written accidentals leave the key out.
  const Row rows[] = {
      {"middle C", 8, {35, kFromKey}, 60},
      {"B above middle C", 8, {41, kFromKey}, 71},
      {"B in F major takes the flat", 7, {41, kFromKey}, 70},
      {"B natural in F major", 7, {41, kNatural}, 71},
      {"Cb major C", 1, {35, kFromKey}, 59},
      {"C# major B is B sharp", 15, {34, kFromKey}, 60},
      {"unset accidental ignores the key", 7, {41, kNone}, 71},
      {"sharp ignores the key", 7, {41, kSharp}, 72},
      {"double flat", 8, {36, kDoubleFlat}, 60},
      {"double sharp", 8, {35, kDoubleSharp}, 62},
      {"invalid key reads as C major", 0, {41, kFromKey}, 71},
      {"key from a damaged file", 99, {38, kFromKey}, 65},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PitchUtils::MidiPitchForNotePitch(row.key, row.pitch), row.midi);
    EXPECT_EQ(PitchUtils::MidiPitchForNotePitch(KeySigDetails{row.key, 1}, row.pitch), row.midi);
  }
}

TEST(PitchUtilsTest, SpellPitchInKey) {
  struct Row {
    const char* name;
    std::int32_t key;
    std::int32_t midi;
    NotePitch expected;
  };
  // An accidental is written only where the key does not supply the pitch. The octave follows the
  // letter, not the sound: 59 in Cb major is a lowered C, hence step 35 and not 34.
  const Row rows[] = {
      {"C# in C major", 8, 61, {35, kSharp}},
      {"Db in F major", 7, 61, {36, kFlat}},
      {"Bb in F major from the key", 7, 70, {41, kFromKey}},
      {"B natural in F major", 7, 71, {41, kNatural}},
      {"Cb in Cb major belongs to the next octave", 1, 59, {35, kFromKey}},
      {"Fb in Cb major", 1, 64, {38, kFromKey}},
      {"B# in C# major belongs to the previous octave", 15, 60, {34, kFromKey}},
      {"B natural in C# major", 15, 59, {34, kNatural}},
      {"lowest MIDI pitch", 8, 0, {0, kFromKey}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PitchUtils::SpellPitchInKey(row.key, row.midi), row.expected);
  }
}

TEST(PitchUtilsTest, SpellingRoundTripsForEveryKeyAndPitch) {
  for (std::int32_t key = 1; key <= 15; ++key) {
    for (std::int32_t midi = 0; midi <= 127; ++midi) {
      const NotePitch spelt = PitchUtils::SpellPitchInKey(key, midi);
      ASSERT_EQ(PitchUtils::MidiPitchForNotePitch(key, spelt), midi)
          << "key " << key << " midi " << midi;
    }
  }
}

TEST(PitchUtilsTest, TransposeNotePitch) {
  EXPECT_EQ(PitchUtils::TransposeNotePitch(8, {35, kFromKey}, 1), (NotePitch{35, kSharp}));
  // 60 + 10 = 70, which F major spells as its own Bb.
  EXPECT_EQ(PitchUtils::TransposeNotePitch(7, {35, kFromKey}, 10), (NotePitch{41, kFromKey}));
  EXPECT_EQ(PitchUtils::TransposeNotePitch(8, {35, kFromKey}, -12), (NotePitch{28, kFromKey}));
  // Respelling in C major: an F-major Bb becomes A#.
  EXPECT_EQ(PitchUtils::TransposeNotePitch(8, {41, kFlat}, 0), (NotePitch{40, kSharp}));
  EXPECT_EQ(PitchUtils::ShiftNotePitch(8, {35, kFromKey}, 2), (NotePitch{36, kFromKey}));
}

TEST(PitchUtilsTest, ClefOffsetsAndDisplayPitch) {
  struct Row {
    const char* name;
    std::int32_t clef;
    std::int32_t positioning;
    std::int32_t display;
    std::int32_t note;
  };
  // Note minus display is the clef's offset: +6 for treble, -6 for bass, -2 for tenor, 0 for a
  // clef out of range. Positioning 2 drops the offset, and 1 uses treble's even on the bass clef.
  const Row rows[] = {
      {"treble middle line", 0, 0, 35, 41},
      {"bass middle line", 1, 0, 35, 29},
      {"alto middle line", 2, 0, 35, 35},
      {"tenor", 3, 3, 35, 33},
      {"drum", 4, 4, 35, 35},
      {"barbershop treble", 5, 0, 35, 34},
      {"barbershop bass", 6, 0, 35, 36},
      {"unknown clef", 7, 0, 35, 35},
      {"negative clef", -1, 0, 35, 35},
      {"ornament keeps display", 1, 2, 35, 35},
      {"region reads treble on bass", 1, 1, 35, 41},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PitchUtils::DisplayPitchToNotePitch(row.clef, row.positioning, row.display),
              row.note);
    EXPECT_EQ(PitchUtils::NotePitchToDisplayPitch(row.clef, row.positioning, row.note),
              row.display);
  }
  // -1 comes back as -1 instead of being shifted by the clef.
  for (std::int32_t type = 0; type <= 4; ++type) {
    EXPECT_EQ(PitchUtils::NotePitchToDisplayPitch(0, type, -1), -1);
    EXPECT_EQ(PitchUtils::NotePitchToDisplayPitch(1, type, -1), -1);
  }
}

TEST(PitchUtilsTest, NoteLetters) {
  EXPECT_EQ(PitchUtils::NoteLetterIndex("C"), 0);
  EXPECT_EQ(PitchUtils::NoteLetterIndex("B"), 6);
  EXPECT_EQ(PitchUtils::NoteLetterIndex("c"), -1);
  EXPECT_EQ(PitchUtils::NoteLetterIndex("H"), -1);
  EXPECT_EQ(PitchUtils::NoteLetterIndex("CD"), -1);
  EXPECT_EQ(PitchUtils::NoteLetterIndex(""), -1);
  // 60 / 12 = 5, the same octave number that step 41 gives as 41 / 7.
  EXPECT_EQ(PitchUtils::GetOctave(60), 5);
  EXPECT_EQ(StepInOctave(41), 6);
  EXPECT_EQ(OctaveOfStep(41), 5);
}

}  // namespace
}  // namespace qv
