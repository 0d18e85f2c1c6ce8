/*
 * Holds the button tables of the note, rest and time signature palettes and translates rest and
 * accidental choices into codes. Small constexpr helpers fill in the parts that buttons of one
 * group share, and the accessors hand out views of the static tables. The two translation
 * functions are independent of the tables' order and answer unknown input with a default instead
 * of failing.
 */
#include "qvcore/palettes/propertybuttons.h"

#include <array>
#include <string_view>

namespace qv {
namespace {

using K = NoteButtonKind;

// Value buttons stay in column 0; the fields not listed take their defaults.
constexpr NoteButton Value(int id, double row, std::uint16_t bitmap, std::uint16_t pressed,
                           int noteType) {
  return {{id, 0, row, bitmap, pressed, 0}, K::NoteValue, noteType};
}

// Passes 8 and 1 where Value and Accent pass their own numbers, both outside the ranges those
// buttons use (0 to 7 and 2 to 6). The last two numbers match the results of AccidentalFromName:
// 2100 pairs 3, Sharp, with 6, DoubleSharp.
constexpr NoteButton Accidental(int id, double row, std::uint16_t bitmap, std::uint16_t pressed,
                                std::uint16_t alternate, int accidental, int alternateAccidental) {
  return {{id, 1, row, bitmap, pressed, alternate},
          K::Accidental,
          8,
          1,
          accidental,
          alternateAccidental};
}

constexpr NoteButton Accent(int id, double row, std::uint16_t bitmap, std::uint16_t pressed,
                            int accent) {
  return {{id, 1, row, bitmap, pressed, 0}, K::Accent, 8, accent};
}

// Command ids and bitmap numbers overlap without being related: button 2106 shows bitmap 2112,
// while bitmap 2106 belongs to button 2104. Rows can be fractional so that the accents sit half a
// row lower than the note values beside them.
constexpr std::array kNoteButtons{
    Value(2104, 0, 2106, 2107, 7),
    Value(2105, 1, 2110, 2111, 6),
    Value(2106, 2, 2112, 2113, 5),
    Value(2107, 3, 2116, 2117, 4),
    Value(2108, 4, 2120, 2121, 3),
    Value(2109, 5, 3000, 3001, 2),
    Value(2110, 6, 2114, 2115, 1),
    Value(2111, 7, 2118, 2119, 0),
    NoteButton{{2103, 0, 8, 2123, 2124, 2122}, K::Dot},
    NoteButton{{2117, 0, 9, 2029, 2030, 0}, K::HeadType},
    Accidental(2100, 0, 2241, 2242, 2020, 3, 6),
    Accidental(2101, 1, 2053, 2054, 2019, 2, 5),
    Accidental(2102, 2, 2103, 2104, 0, 4, 1),
    Accent(2113, 3.5, 2000, 2001, 2),
    Accent(2114, 4.5, 2002, 2003, 3),
    Accent(2115, 5.5, 2004, 2005, 4),
    Accent(2118, 6.5, 2008, 2009, 5),
    Accent(2116, 7.5, 2006, 2007, 6),
    NoteButton{{2112, 1, 9, 2127, 2128, 0}, K::Orientation},
};

// Button 2810 carries 8, which is not a row of the rest code table; RestSymbolCode would answer it
// with the fallback 116.
constexpr std::array kRestButtons{
    RestButton{{2800, 0, 0, 2225, 2226, 0}, 6}, RestButton{{2801, 0, 1, 2227, 2228, 0}, 5},
    RestButton{{2802, 0, 2, 2229, 2230, 0}, 4}, RestButton{{2810, 0, 3, 2123, 2124, 2122}, 8},
    RestButton{{2803, 1, 0, 2231, 2232, 0}, 3}, RestButton{{2804, 1, 1, 2233, 2234, 0}, 2},
    RestButton{{2805, 1, 2, 2235, 2236, 0}, 1}, RestButton{{2806, 1, 3, 2237, 2238, 0}, 0},
};

constexpr TimeSigButton Sig(int id, int column, int row, std::uint16_t bitmap,
                            std::uint16_t pressed, int numerator, int denominator,
                            bool alternate = false) {
  // The casts are required, since braces do not allow an int parameter to narrow to double.
  return {{id, static_cast<double>(column), static_cast<double>(row), bitmap, pressed, 0},
          numerator,
          denominator,
          alternate};
}

// 2310 and 2311 repeat the numbers of 2307 and 2300, so only the alternate flag tells them apart.
// 2309 has denominator 0 and must not be used in a division.
constexpr std::array kTimeSigButtons{
    Sig(2300, 0, 0, 2271, 2272, 2, 2),       Sig(2301, 1, 0, 2273, 2274, 2, 4),
    Sig(2302, 2, 0, 2275, 2276, 2, 8),       Sig(2303, 0, 1, 2277, 2278, 3, 2),
    Sig(2304, 1, 1, 2279, 2280, 3, 4),       Sig(2305, 2, 1, 2281, 2282, 3, 8),
    Sig(2306, 0, 2, 2283, 2284, 4, 2),       Sig(2307, 1, 2, 2285, 2286, 4, 4),
    Sig(2308, 2, 2, 2287, 2288, 4, 8),       Sig(2309, 0, 3, 2296, 2299, 0, 0),
    Sig(2310, 1, 3, 2297, 2300, 4, 4, true), Sig(2311, 2, 3, 2298, 2301, 2, 2, true),
};

// Rows: semibreve (6) down to hemidemisemiquaver (0); columns: no dot, one, two.
constexpr int kRestCodes[7][3] = {
    {120, 125, 225}, {119, 124, 224}, {118, 123, 223}, {117, 122, 222},
    {116, 121, 221}, {114, 126, 226}, {115, 113, 220},
};

}  // namespace

std::span<const NoteButton> NoteButtons() { return kNoteButtons; }
std::span<const RestButton> RestButtons() { return kRestButtons; }
std::span<const TimeSigButton> TimeSigButtons() { return kTimeSigButtons; }

// The note type is the row index and the dots are the column: type 4 without dots gives 116, type
// 0 with one dot gives 125. Either value out of range, such as three dots, gives 116.
int RestSymbolCode(int noteType, int dots) {
  constexpr int kCrotchetRest = 116;
  if (noteType < 0 || noteType > 6 || dots < 0 || dots > 2) return kCrotchetRest;
  return kRestCodes[noteType][dots];
}

// Matching is exact and case-sensitive, and the position found is the code: "DoubleFlat" gives 5,
// "flat" gives 1. The search starts at 1, so 0 is never returned.
int AccidentalFromName(const std::string& name) {
  constexpr std::array<std::string_view, 7> kNames{"",        "None",       "Flat",       "Sharp",
                                                   "Natural", "DoubleFlat", "DoubleSharp"};
  for (int i = 1; i < static_cast<int>(kNames.size()); ++i) {
    if (name == kNames[static_cast<std::size_t>(i)]) return i;
  }
  return 1;
}

}  // namespace qv
