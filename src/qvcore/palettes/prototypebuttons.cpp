/*
 * Defines seven constant tables, one per palette, that pair each button's place and bitmaps with
 * the kind and numbers of the object it builds; PrototypeButtons picks the table for a palette
 * kind. Small constexpr helpers fill the rows, so the tables need no set-up at run time. The order
 * of rows is part of the data: the palette controller uses a row's index both for the button's
 * state and for the object to build. The spans handed out point into static storage and stay valid
 * for the whole run.
 */
#include "qvcore/palettes/prototypebuttons.h"

#include <array>

#include "qvcore/foundation/objectcodes.h"

namespace qv {
namespace {

// For palettes with a single column: the column is fixed at 0 and only the row varies.
constexpr PrototypeButton Column(int id, double row, std::uint16_t bitmap, std::uint16_t pressed,
                                 PrototypeKind kind, int value, int extra = 0) {
  return {{id, 0, row, bitmap, pressed, 0}, kind, value, extra};
}

// For palettes with several columns. Column and row are doubles so that a button can stand between
// two columns, as command 3014 does at column 0.5.
constexpr PrototypeButton Cell(int id, double column, double row, std::uint16_t bitmap,
                               std::uint16_t pressed, PrototypeKind kind, int value,
                               int extra = 0) {
  return {{id, column, row, bitmap, pressed, 0}, kind, value, extra};
}

// A scoped enum does not convert to int by itself, and the region rows keep their object type in
// the plain int field value.
constexpr int Type(ObjectType type) { return static_cast<int>(type); }

// The value is the command minus 2400, not the row. Command 2404 and type 4 are both left out, so
// from there on row and type differ: command 2405 sits in row 4 and builds type 5.
constexpr std::array kClefs{
    Column(2400, 0, 2267, 2268, PrototypeKind::Clef, 0),
    Column(2401, 1, 2015, 2016, PrototypeKind::Clef, 1),
    Column(2402, 2, 2012, 2013, PrototypeKind::Clef, 2),
    Column(2403, 3, 2255, 2256, PrototypeKind::Clef, 3),
    Column(2405, 4, 2318, 2320, PrototypeKind::Clef, 5),
    Column(2406, 5, 2319, 2321, PrototypeKind::Clef, 6),
};

// The first three rows run against the command numbers (2902, 2901, 2900), the rest with them. The
// symbol code follows the command, not the row: it is the command minus 2739, so 2900 in row 2
// gives 161 and 2903 in row 3 gives 164.
constexpr std::array kDynamics{
    Column(2902, 0, 2039, 2040, PrototypeKind::Ornament, 163),
    Column(2901, 1, 2037, 2038, PrototypeKind::Ornament, 162),
    Column(2900, 2, 2035, 2036, PrototypeKind::Ornament, 161),
    Column(2903, 3, 2041, 2042, PrototypeKind::Ornament, 164),
    Column(2904, 4, 2043, 2044, PrototypeKind::Ornament, 165),
    Column(2905, 5, 2045, 2046, PrototypeKind::Ornament, 166),
    Column(2906, 6, 2047, 2048, PrototypeKind::Ornament, 167),
    Column(2907, 7, 2049, 2050, PrototypeKind::Ornament, 168),
    Column(2908, 8, 2051, 2052, PrototypeKind::Ornament, 169),
    Column(2909, 9, 2031, 2032, PrototypeKind::Ornament, 170),
    Column(2910, 10, 2033, 2034, PrototypeKind::Ornament, 171),
};

// The left column counts down from key 7 to 1 (7 minus the row), the right one up from 9 to 15 (9
// plus the row); key 8 has no button. Commands run down each column, while the table goes across,
// so they alternate here: row 3 holds 2203 with key 4 and 2210 with key 12.
constexpr std::array kKeySigs{
    Cell(2200, 0, 0, 2082, 2083, PrototypeKind::KeySig, 7),
    Cell(2207, 1, 0, 2086, 2087, PrototypeKind::KeySig, 9),
    Cell(2201, 0, 1, 2064, 2065, PrototypeKind::KeySig, 6),
    Cell(2208, 1, 1, 2074, 2075, PrototypeKind::KeySig, 10),
    Cell(2202, 0, 2, 2076, 2077, PrototypeKind::KeySig, 5),
    Cell(2209, 1, 2, 2062, 2063, PrototypeKind::KeySig, 11),
    Cell(2203, 0, 3, 2060, 2061, PrototypeKind::KeySig, 4),
    Cell(2210, 1, 3, 2078, 2079, PrototypeKind::KeySig, 12),
    Cell(2204, 0, 4, 2072, 2073, PrototypeKind::KeySig, 3),
    Cell(2211, 1, 4, 2066, 2067, PrototypeKind::KeySig, 13),
    Cell(2205, 0, 5, 2084, 2085, PrototypeKind::KeySig, 2),
    Cell(2212, 1, 5, 2080, 2081, PrototypeKind::KeySig, 14),
    Cell(2206, 0, 6, 2068, 2069, PrototypeKind::KeySig, 1),
    Cell(2213, 1, 6, 2070, 2071, PrototypeKind::KeySig, 15),
};

// The first four values are MIDI status bytes with the low four bits zero: control change, pitch
// bend, channel pressure and the start of a system exclusive message. The tempo row carries no
// status byte, and its command lies outside the 3100 run.
constexpr std::array kMidiEvents{
    Column(3100, 0, 2097, 2098, PrototypeKind::Event, 0xB0),
    Column(3101, 1, 2099, 2100, PrototypeKind::PitchWheel, 0xE0),
    Column(3102, 2, 2095, 2096, PrototypeKind::ChannelPressure, 0xD0),
    Column(3103, 3, 2101, 2102, PrototypeKind::SysEx, 0xF0),
    Column(3200, 4, 2253, 2254, PrototypeKind::Tempo, 0),
};

// Row i: command 2600 + i in column i mod 2, row i div 2.
constexpr PrototypeButton OrnamentButton(int i, std::uint16_t bitmap, std::uint16_t pressed,
                                         int code) {
  // The integer division fills two columns row by row: i = 15 gives command 2615 in column 1, row
  // 7.
  return Cell(2600 + i, i % 2, i / 2, bitmap, pressed, PrototypeKind::Ornament, code);
}

// The first argument must equal the row's position in the table, or commands and places would no
// longer follow table order. The symbol codes have gaps (140 is followed by 145, 156 by 160) and
// row 15 holds 65, so they have to be listed rather than computed. The "next ornament" command
// steps through the rows in this order.
constexpr std::array kOrnaments{
    OrnamentButton(0, 2151, 2152, 130),  OrnamentButton(1, 2163, 2164, 131),
    OrnamentButton(2, 2165, 2166, 132),  OrnamentButton(3, 2167, 2168, 133),
    OrnamentButton(4, 2169, 2170, 134),  OrnamentButton(5, 2171, 2172, 135),
    OrnamentButton(6, 2173, 2174, 136),  OrnamentButton(7, 2175, 2176, 137),
    OrnamentButton(8, 2177, 2178, 138),  OrnamentButton(9, 2131, 2132, 139),
    OrnamentButton(10, 2133, 2134, 140), OrnamentButton(11, 2135, 2136, 145),
    OrnamentButton(12, 2137, 2138, 146), OrnamentButton(13, 2139, 2140, 147),
    OrnamentButton(14, 2141, 2142, 148), OrnamentButton(15, 2322, 2323, 65),
    OrnamentButton(16, 2143, 2144, 149), OrnamentButton(17, 2145, 2146, 150),
    OrnamentButton(18, 2147, 2148, 151), OrnamentButton(19, 2149, 2150, 152),
    OrnamentButton(20, 2153, 2154, 153), OrnamentButton(21, 2155, 2156, 154),
    OrnamentButton(22, 2157, 2158, 155), OrnamentButton(23, 2159, 2160, 156),
    OrnamentButton(24, 2161, 2162, 160),
};

// The commands rise in table order but the symbol codes do not: the upper row holds 36 and 37, the
// lower one 34 and 35.
constexpr std::array kPlayMarks{
    Cell(2700, 0, 0, 2183, 2184, PrototypeKind::PlayMarker, 36),
    Cell(2701, 1, 0, 2181, 2182, PrototypeKind::PlayMarker, 37),
    Cell(2702, 0, 1, 2193, 2194, PrototypeKind::PlayMarker, 34),
    Cell(2703, 1, 1, 2191, 2192, PrototypeKind::PlayMarker, 35),
};

// The meaning of the last two numbers depends on the kind. Region rows give an object type and a
// number to show, which is 1 for the multi-bar rest and 0 for the others; the pad and the custom
// space use only the second number (2 and 100), and the bar and repeat kinds use neither. The last
// button is centred below the two columns.
constexpr std::array kRegions{
    Cell(3000, 0, 0, 2207, 2208, PrototypeKind::Region, Type(ObjectType::PedalRegion)),
    Cell(3001, 1, 0, 2209, 2210, PrototypeKind::Region, Type(ObjectType::PedalUpRegion)),
    Cell(3002, 0, 1, 2211, 2212, PrototypeKind::DoubleBar, 0),
    Cell(3003, 1, 1, 2213, 2214, PrototypeKind::EndOfSong, 0),
    Cell(3004, 0, 2, 2215, 2216, PrototypeKind::RepeatStart, 0),
    Cell(3005, 1, 2, 2217, 2218, PrototypeKind::RepeatEnd, 0),
    Cell(3006, 0, 3, 2219, 2220, PrototypeKind::Region, Type(ObjectType::Crescendo)),
    Cell(3007, 1, 3, 2221, 2222, PrototypeKind::Region, Type(ObjectType::Decrescendo)),
    Cell(3008, 0, 4, 2223, 2224, PrototypeKind::Region, Type(ObjectType::LowOctave)),
    Cell(3009, 1, 4, 2197, 2198, PrototypeKind::Region, Type(ObjectType::HighOctave)),
    Cell(3010, 0, 5, 2199, 2200, PrototypeKind::Region, Type(ObjectType::RepeatRegion), 0),
    Cell(3011, 1, 5, 2201, 2202, PrototypeKind::Region, Type(ObjectType::RepeatContinue), 0),
    Cell(3012, 0, 6, 2203, 2204, PrototypeKind::Pad, 0, 2),
    Cell(3013, 1, 6, 2205, 2206, PrototypeKind::CustomSpace, 0, 100),
    Cell(3014, 0.5, 7, 2294, 2295, PrototypeKind::Region, Type(ObjectType::MultiBarRest), 1),
};

}  // namespace

std::span<const PrototypeButton> PrototypeButtons(PaletteKind palette) {
  switch (palette) {
    case PaletteKind::Clef:
      return kClefs;
    case PaletteKind::Dynamic:
      return kDynamics;
    case PaletteKind::KeySignature:
      return kKeySigs;
    case PaletteKind::MidiEvent:
      return kMidiEvents;
    case PaletteKind::Ornament:
      return kOrnaments;
    case PaletteKind::Player:
      return kPlayMarks;
    case PaletteKind::Region:
      return kRegions;
    default:
      // Any other kind gets an empty span rather than an error, so a loop over the result simply
      // does nothing.
      return {};
  }
}

}  // namespace qv
