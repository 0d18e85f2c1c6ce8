#pragma once
// The byte layout of .qvw score files by revision: the revisions at which a block or field
// appears, and the lengths of the records that change with the revision. Integers are
// little-endian; lists end with the word kEndOfList.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv::io::qvw {

inline constexpr std::string_view kHeaderName = "quaver mint";
inline constexpr std::size_t kNameFieldSize = 20;
inline constexpr std::size_t kHeaderSize = kNameFieldSize + 1;  // the name, then the revision byte
// Far beyond any score: a larger file, or a device without end, is not read.
inline constexpr std::size_t kLargestFile = std::size_t{256} << 20;
inline constexpr std::size_t kDebugMarkerOffset = 14;
inline constexpr std::uint16_t kEndOfList = 0xFFFF;
inline constexpr std::uint16_t kStaveBlockTag = 0xFFFE;
inline constexpr std::uint16_t kKeySigTag = 1;
inline constexpr std::uint16_t kClefTag = 5;
inline constexpr std::uint16_t kNoLink = 255;
inline constexpr std::size_t kStaveSlots = 256;
inline constexpr std::size_t kFontRecordSize = 90;
inline constexpr std::size_t kTextFieldSize = 256;
inline constexpr std::size_t kOldTitleSize = 41;
inline constexpr std::size_t kPropertyBlockSize = 296;
inline constexpr std::size_t kRecordSize = 60;  // written records, type word included
inline constexpr std::size_t kAfterTouchSize = 6;
inline constexpr std::uint16_t kOldDivision = 48;

// Revisions.
inline constexpr int kOldest = 24;
inline constexpr int kExport = 74;
inline constexpr int kSave = 77;
inline constexpr int kDivisionWord = 25;  // division word, stave blocks, globals, patch
inline constexpr int kNoTempoWord = 26;
inline constexpr int kTimeSigBytes = 27;
inline constexpr int kTimedRecords = 28;  // time field in object records, links
inline constexpr int kLengthWords = 29;   // text, lyric, tab, symbol length words
inline constexpr int kLongTimes = 30;
inline constexpr int kLongNames = 31;
inline constexpr int kTrackFlags = 32;
inline constexpr int kOrnamentRecord = 33;
inline constexpr int kTextFont = 35;  // texts and lyrics store their font record
inline constexpr int kSixTexts = 36;  // 256-byte text fields
inline constexpr int kProperties = 37;
inline constexpr int kTitlePosition = 38;
inline constexpr int kTrackColour = 40;
inline constexpr int kTextPlace = 42;  // text position and page flag, lyric adjustment
inline constexpr int kUnscaledLineGap = 43;
inline constexpr int kPageProperties = 44;
inline constexpr int kSevenLinks = 45;
inline constexpr int kOrnamentAdjust = 46;
inline constexpr int kFont = 47;
inline constexpr int kGlobalFileCodes = 48;
inline constexpr int kStaveSpacing = 51;
inline constexpr int kDirectDivisions = 52;
inline constexpr int kPitchOffset = 53;
inline constexpr int kTabFont = 57;
inline constexpr int kConnectorShape = 59;
inline constexpr int kUnbiasedPitch = 61;   // pitches no longer carry +65; clef scale
inline constexpr int kTreatAsEndFlag = 61;  // end of song: treat as end stored
inline constexpr int kTextAlignment = 62;   // texts and lyrics store their alignment code
inline constexpr int kCustomSpaceStave = 63;
inline constexpr int kStaveHiding = 64;
inline constexpr int kTabShowFlags = 64;  // guitar tabs store their two show switches
inline constexpr int kKeyPlayOffset = 65;
inline constexpr int kSongSettings = 66;
inline constexpr int kCopyright = 67;
inline constexpr int kExtrasList = 68;
inline constexpr int kDisplayFlags = 70;
inline constexpr int kStaveRelativeOrnament = 71;
inline constexpr int kStaveRelativeRegion = 71;  // region pitches no longer absolute
inline constexpr int kEndOfSongFlags = 73;
inline constexpr int kAppliesTo = 74;
inline constexpr int kOwnOrnamentAdjust = 75;
inline constexpr int kTupletHidden = 76;
inline constexpr int kStrictHeadType = 77;
inline constexpr int kPitchBias = 65;

// A pitch as read: files before kUnbiasedPitch store it kPitchBias higher.
[[nodiscard]] constexpr int PitchFromStored(int stored, int revision) {
  return revision < kUnbiasedPitch ? stored - kPitchBias : stored;
}

// Object codes that have a record of their own.
inline constexpr std::uint16_t kTie = 7;
inline constexpr std::uint16_t kSlur = 8;
inline constexpr std::uint16_t kBeam = 9;
inline constexpr std::uint16_t kText = 11;
inline constexpr std::uint16_t kLyric = 12;
inline constexpr std::uint16_t kOrnament = 14;
inline constexpr std::uint16_t kNote = 15;
inline constexpr std::uint16_t kGuitarTab = 17;
inline constexpr std::uint16_t kTuplet = 22;
inline constexpr std::uint16_t kJump = 30;
inline constexpr std::uint16_t kSymbol = 70;
// Globals type words (file codes from kGlobalFileCodes; older files use 2, 3 and 4).
inline constexpr std::uint16_t kTimeSig = 2;
inline constexpr std::uint16_t kTempo = 5;
inline constexpr std::uint16_t kOldTempo = 3;
inline constexpr std::uint16_t kOldPad = 4;
inline constexpr std::uint16_t kEndOfSong = 31;
inline constexpr std::uint16_t kPad = 50;
inline constexpr std::uint16_t kCustomSpace = 60;

struct RevisionLength {
  int from;  // first revision of the row
  std::size_t length;
};

// The first row whose revision is at most `revision`, searched from the newest.
template <std::size_t N>
[[nodiscard]] constexpr std::size_t LengthAt(const std::array<RevisionLength, N>& table,
                                             int revision) {
  for (std::size_t row = N; row-- > 0;) {
    if (revision >= table[row].from) return table[row].length;
  }
  return table[0].length;
}

// Body bytes after the type word of a record without a length word.
inline constexpr std::array<RevisionLength, 13> kBodyLengths{{{0, 13},
                                                              {25, 14},
                                                              {28, 22},
                                                              {30, 24},
                                                              {34, 28},
                                                              {39, 30},
                                                              {45, 38},
                                                              {49, 40},
                                                              {54, 42},
                                                              {55, 46},
                                                              {56, 54},
                                                              {69, 56},
                                                              {72, 58}}};
// A globals block, the next type word included.
inline constexpr std::array<RevisionLength, 6> kGlobalsBlockLengths{
    {{0, 6}, {30, 12}, {46, 10}, {50, 12}, {63, 14}, {73, 20}}};
inline constexpr std::array<RevisionLength, 4> kStaveRecordLengths{
    {{0, 28}, {31, 88}, {51, 102}, {64, 106}}};
inline constexpr std::array<RevisionLength, 5> kTrackRecordLengths{
    {{0, 39}, {31, 99}, {32, 101}, {40, 103}, {53, 105}}};
// The property block before it had a length word.
inline constexpr std::array<RevisionLength, 4> kPropertyLengths{
    {{0, 0}, {37, 12}, {38, 16}, {44, 26}}};

static_assert(LengthAt(kBodyLengths, 77) + 2 == kRecordSize);
static_assert(LengthAt(kBodyLengths, 24) == 13 && LengthAt(kBodyLengths, 54) == 42);
static_assert(LengthAt(kStaveRecordLengths, 30) == 28 && LengthAt(kStaveRecordLengths, 64) == 106);
static_assert(LengthAt(kTrackRecordLengths, 52) == 103);

// Display flags word bits.
inline constexpr std::uint16_t kNotVisible = 0x1000;
inline constexpr std::uint16_t kNotEditable = 0x2000;
struct AccidentalBit {
  std::uint16_t bit;
  int accidental;
};
// In the order the reader applies them; the last one present wins.
inline constexpr std::array<AccidentalBit, 7> kAccidentalBits{
    {{0x10, 3}, {0x20, 2}, {0x40, 4}, {0x100, 6}, {0x200, 5}, {0x400, 8}, {0x800, 7}}};
// Track flags word bits.
inline constexpr std::uint16_t kTrackVisible = 1;
inline constexpr std::uint16_t kTrackEditable = 4;
inline constexpr std::uint16_t kTrackPrintable = 8;

// A key-signature record's count word: the signed accidental count in the low byte, which every
// reader takes, and in the high byte the count's sign extension, bit 0 flipped for a minor key.
[[nodiscard]] constexpr std::uint16_t KeyCountWord(int count, bool minor) {
  const auto low = static_cast<std::uint16_t>(count & 0xFF);
  const std::uint16_t high = (count < 0 ? 0xFF : 0x00) ^ (minor ? 0x01 : 0x00);
  return static_cast<std::uint16_t>(high << 8 | low);
}
[[nodiscard]] constexpr bool IsMinorKeyWord(std::uint16_t word) {
  const std::uint16_t extension = (word & 0x80) != 0 ? 0xFF : 0x00;
  return ((word >> 8) ^ extension) == 0x01;
}
static_assert(KeyCountWord(-3, false) == 0xFFFD && KeyCountWord(3, false) == 3);
static_assert(IsMinorKeyWord(KeyCountWord(-3, true)) && IsMinorKeyWord(KeyCountWord(0, true)));
static_assert(!IsMinorKeyWord(KeyCountWord(-7, false)) && !IsMinorKeyWord(KeyCountWord(7, false)));

// A tempo record from kEndOfSongFlags on may keep the exact microseconds per crotchet in its first
// two reserved words, told by the mark in the third: the mark is odd, and the display flags word
// that writers repeat in the reserved words never is.
inline constexpr std::size_t kExactTempoAt = 8;
inline constexpr std::size_t kExactTempoMarkAt = 12;
inline constexpr std::uint16_t kExactTempoMark = 0x0051;

// The property block's divisions word holds whole divisions per crotchet, which gives back
// only a division that divides the crotchet. For any other (a dotted crotchet, a minim) the
// writer keeps the exact ticks per division, and the crotchet they are counted in, in the
// block's reserved words, which older writers leave zero.
inline constexpr std::size_t kExactDivisionAt = 8;
inline constexpr std::size_t kExactDivisionCrotchetAt = 10;
[[nodiscard]] constexpr bool DivisionWordIsExact(std::int64_t crotchet, std::int64_t division) {
  return division > 0 && division <= crotchet && crotchet % division == 0;
}

// Old time-signature codes (revision 24 records and globals before kTimeSigBytes).
struct OldTimeSig {
  int numerator;
  int denominator;
};
inline constexpr std::array<OldTimeSig, 6> kOldTimeSigs{
    {{4, 4}, {3, 4}, {2, 4}, {4, 8}, {3, 8}, {2, 8}}};

}  // namespace qv::io::qvw
