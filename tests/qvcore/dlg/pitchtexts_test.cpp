/*
 * Checks the conversions between a pitch's octave, note and accidental texts and its MIDI number
 * or relative offset, together with the key and duration name helpers. Unsigned numbers stand for
 * absolute pitches and signed ones for offsets, and both directions are covered. The functions
 * under test are called with literal values and share no state here, so the cases do not depend on
 * their order.
 */
#include "qvcore/dlg/pitchtexts.h"

#include <gtest/gtest.h>

#include "qvcore/dlg/keypitchhelpers.h"
#include "qvcore/foundation/notedurationnames.h"

namespace qv::dlg {
namespace {

constexpr int kCMajorKey = 8;
using Kind = PitchEntry::Kind;

TEST(PitchTextsTest, PitchFromTexts) {
  struct Case {
    const char* octave;
    const char* note;
    int accidental;
    PitchEntry expected;
  };
  // An absolute pitch is 12 * (octave + 1) plus the letter and accidental: octave 4, D and sharp
  // give 60 + 2 + 1 = 63. Offsets add up as 12 * octave + note, so "+1" and "-2" give 10. The last
  // five rows, among them an octave too large for an int, yield a default entry.
  const Case cases[] = {
      {"4", "c", kAccidentalNone, {Kind::Absolute, 60}},
      {"4", "D", kAccidentalSharp, {Kind::Absolute, 63}},
      {"4 (middle)", "C", kAccidentalNone, {Kind::Absolute, 60}},
      {"+1", "-2", kAccidentalNone, {Kind::Offset, 10}},
      {"+0", "-1", kAccidentalNone, {Kind::Offset, -1}},
      {"4", "[multiple]", kAccidentalNone, {}},
      {"x", "C", kAccidentalNone, {}},
      {"4", "H", kAccidentalNone, {}},
      {"4", "", kAccidentalNone, {}},
      {"99999999999", "C", kAccidentalNone, {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.octave) + "/" + row.note);
    EXPECT_EQ(PitchFromTexts(kCMajorKey, row.octave, row.note, row.accidental), row.expected);
  }
}

TEST(PitchTextsTest, TextsFromPitchAndText) {
  EXPECT_EQ(PitchTextsFromPitch(kCMajorKey, 60), (PitchTexts{"4", "C", 0, true, kAccidentalNone}));
  EXPECT_EQ(PitchTextsFromText(kCMajorKey, "60"), PitchTextsFromPitch(kCMajorKey, 60));
  // Both parts keep the sign: -14 is -12 - 2, not two octaves down and ten up.
  const PitchTexts down = PitchTextsFromText(kCMajorKey, "-14");
  EXPECT_EQ(down.octave, "-1");
  EXPECT_EQ(down.note, "-2");
  EXPECT_FALSE(down.absolute);
  const PitchTexts none = PitchTextsFromText(kCMajorKey, "+0");
  EXPECT_EQ(none.octave, "+0");
  EXPECT_EQ(none.note, "+0");
}

TEST(KeyPitchHelpersTest, IntervalsTonicsAndSpelling) {
  // The interval is signed and does not follow the difference of the key numbers: 8 to 11 gives -3
  // and 8 to 9 gives -5.
  EXPECT_EQ(KeyInterval(kCMajorKey, 11), -3);
  EXPECT_EQ(KeyInterval(kCMajorKey, 9), -5);
  EXPECT_EQ(KeyInterval(kCMajorKey, 14), 6);
  // The accidental picks between spellings of one tonic: 1 gives key 15 as a sharp and key 3 as a
  // flat.
  EXPECT_EQ(KeyForTonic(1, kAccidentalSharp, 5), (KeyChoice{15, 5}));
  EXPECT_EQ(KeyForTonic(1, kAccidentalFlat, 5).key, 3);
  EXPECT_EQ(KeyForTonic(2, kAccidentalFlat, 0).key, 0);
  EXPECT_EQ(KeyForTonic(25, kAccidentalSharp, 0).key, 0);
  EXPECT_EQ(SpellMidiPitchInKey(kCMajorKey, 60), (SpelledPitch{kAccidentalNone, 0, 5}));
  EXPECT_EQ(MidiPitchForKeyAndNote(kCMajorKey, 5, 0, kAccidentalNone), 60);
  const NoteDurationNames names(480, {{"Crotchet", 480}, {"Quaver", 240}});
  EXPECT_EQ(DurationName(names, 240), "Quaver");
  // A length that is not in the table gives an empty name, not the nearest one.
  EXPECT_EQ(DurationName(names, 7), "");
}

}  // namespace
}  // namespace qv::dlg
