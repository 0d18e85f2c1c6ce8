/*
 * Turns a bitmap id into a small picture on a 30 by 20 box and returns it as pixels. Render looks
 * the id up in two constant tables, paints the background, sets black ink and hands the table
 * entry to Paint, which picks a drawing function by the entry's Art. Pictures made of music
 * symbols go through GlyphSet, which measures them at a nominal size, and mostly through Fit,
 * which turns that measurement into a font size and origin; the rest are lines, boxes and text at
 * fixed coordinates. The drawing functions share one Cairo context, so colour, dash and font
 * settings carry over from one call to the next.
 */
#include "qvcore/palettes/buttonpictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "common/log.h"
#include "platform/gdi/fontsystem.h"
#include "platform/gdi/musicface.h"
#include "platform/gdi/ownedhandles.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/palettes/barcolours.h"

namespace qv {
namespace {

// Selects the drawing function in Paint. The meaning of a and b depends on the kind, as listed
// beside each entry, and kinds with an empty note ignore both.
enum class Art {
  Glyph,          // a: symbol code; b: largest em in pixels (0: fit the box)
  RestOnLine,     // a: symbol code; b: 1 hanging from its line, 0 sitting on it
  Note,           // a: note value 0..7; b: 1 for a stem down
  DrumNote,       //
  Dots,           // a: count
  DoubleFlat,     //
  KeySig,         // a: accidentals, negative for flats
  TimeSig,        // a: numerator; b: denominator
  DoubleBar,      //
  EndBar,         //
  RepeatStart,    //
  RepeatEnd,      //
  Hairpin,        // a: 1 opening (crescendo), 0 closing
  Octave,         // a: 1 above (8va), 0 below (8vb)
  RepeatBracket,  // a: the ending's number
  Pad,            //
  MultiBarRest,   //
  Pedal,          //
  PedalUp,        //
};

// One table row: which id, what to draw and on which background. Highlighted changes the
// background only, never the ink.
struct Picture {
  std::uint16_t id;
  Art art;
  int a = 0;
  int b = 0;
  bool highlighted = false;
};

// A normal picture and its pressed twin on the highlight colour.
constexpr std::array<Picture, 2> Pair(std::uint16_t normal, std::uint16_t pressed, Art art,
                                      int a = 0, int b = 0) {
  // Both twins get the same art and parameters, so a button whose pressed picture differs in shape
  // cannot be written as a Pair and belongs in kSingles.
  return {Picture{normal, art, a, b, false}, Picture{pressed, art, a, b, true}};
}

// A highlighted picture that has no normal twin beside it in the table.
constexpr Picture Alternate(std::uint16_t id, Art art, int a = 0, int b = 0) {
  return {id, art, a, b, true};
}

// The cap keeps small marks from being blown up to fill the box. A mark 60 by 20 units would fit
// at 46.7 pixels per em, but is held at 34.
constexpr int kAccentEm = 34;
// Zero means no cap, because Fit applies the limit only when it is above zero.
constexpr int kGlyphEm = 0;

// Each row holds the normal id first, then the pressed one. Ids must be unique across this table
// and kSingles: Find returns the first match, so a later duplicate could never be drawn, yet Ids
// would list it twice.
constexpr auto kPairs = std::to_array<std::array<Picture, 2>>({
    // Note values, dots, head type, stem direction.
    Pair(2106, 2107, Art::Note, 7),
    Pair(2110, 2111, Art::Note, 6),
    Pair(2112, 2113, Art::Note, 5),
    Pair(2116, 2117, Art::Note, 4),
    Pair(2120, 2121, Art::Note, 3),
    Pair(3000, 3001, Art::Note, 2),
    Pair(2114, 2115, Art::Note, 1),
    Pair(2118, 2119, Art::Note, 0),
    Pair(2123, 2124, Art::Dots, 1),
    Pair(2029, 2030, Art::DrumNote),
    // Accidentals and accents.
    Pair(2241, 2242, Art::Glyph, 109, 30),
    Pair(2053, 2054, Art::Glyph, 110, 30),
    Pair(2103, 2104, Art::Glyph, 111, 30),
    Pair(2000, 2001, Art::Glyph, 72, kAccentEm),
    Pair(2002, 2003, Art::Glyph, 73, kAccentEm),
    Pair(2004, 2005, Art::Glyph, 74, kAccentEm),
    Pair(2008, 2009, Art::Glyph, 69, kAccentEm),
    Pair(2006, 2007, Art::Glyph, 75, kAccentEm),
    // Rests.
    Pair(2225, 2226, Art::RestOnLine, 115, 1),
    Pair(2227, 2228, Art::RestOnLine, 114, 0),
    Pair(2229, 2230, Art::Glyph, 116, 30),
    Pair(2231, 2232, Art::Glyph, 117, 30),
    Pair(2233, 2234, Art::Glyph, 118, 30),
    Pair(2235, 2236, Art::Glyph, 119, 30),
    Pair(2237, 2238, Art::Glyph, 120, 30),
    // Time signatures.
    Pair(2271, 2272, Art::TimeSig, 2, 2),
    Pair(2273, 2274, Art::TimeSig, 2, 4),
    Pair(2275, 2276, Art::TimeSig, 2, 8),
    Pair(2277, 2278, Art::TimeSig, 3, 2),
    Pair(2279, 2280, Art::TimeSig, 3, 4),
    Pair(2281, 2282, Art::TimeSig, 3, 8),
    Pair(2283, 2284, Art::TimeSig, 4, 2),
    Pair(2285, 2286, Art::TimeSig, 4, 4),
    Pair(2287, 2288, Art::TimeSig, 4, 8),
    Pair(2296, 2299, Art::TimeSig, 0, 0),
    Pair(2297, 2300, Art::Glyph, 47, 26),
    Pair(2298, 2301, Art::Glyph, 45, 26),
    // Clefs.
    Pair(2267, 2268, Art::Glyph, 71),
    Pair(2015, 2016, Art::Glyph, 70),
    Pair(2012, 2013, Art::Glyph, 67),
    Pair(2255, 2256, Art::Glyph, 68),
    Pair(2318, 2320, Art::Glyph, 81),
    Pair(2319, 2321, Art::Glyph, 82),
    // Dynamics.
    Pair(2039, 2040, Art::Glyph, 163),
    Pair(2037, 2038, Art::Glyph, 162),
    Pair(2035, 2036, Art::Glyph, 161, 30),
    Pair(2041, 2042, Art::Glyph, 164),
    Pair(2043, 2044, Art::Glyph, 165, 30),
    Pair(2045, 2046, Art::Glyph, 166),
    Pair(2047, 2048, Art::Glyph, 167, 30),
    Pair(2049, 2050, Art::Glyph, 168),
    Pair(2051, 2052, Art::Glyph, 169),
    Pair(2031, 2032, Art::Glyph, 170),
    Pair(2033, 2034, Art::Glyph, 171),
    // Key signatures.
    Pair(2082, 2083, Art::KeySig, -1),
    Pair(2064, 2065, Art::KeySig, -2),
    Pair(2076, 2077, Art::KeySig, -3),
    Pair(2060, 2061, Art::KeySig, -4),
    Pair(2072, 2073, Art::KeySig, -5),
    Pair(2084, 2085, Art::KeySig, -6),
    Pair(2068, 2069, Art::KeySig, -7),
    Pair(2086, 2087, Art::KeySig, 1),
    Pair(2074, 2075, Art::KeySig, 2),
    Pair(2062, 2063, Art::KeySig, 3),
    Pair(2078, 2079, Art::KeySig, 4),
    Pair(2066, 2067, Art::KeySig, 5),
    Pair(2080, 2081, Art::KeySig, 6),
    Pair(2070, 2071, Art::KeySig, 7),
    // MIDI events and tempo.
    Pair(2097, 2098, Art::Glyph, 58, 40),
    Pair(2099, 2100, Art::Glyph, 59, 40),
    Pair(2095, 2096, Art::Glyph, 60, 40),
    Pair(2101, 2102, Art::Glyph, 61, 40),
    Pair(2253, 2254, Art::Glyph, 62, 40),
    // Ornaments.
    Pair(2151, 2152, Art::Glyph, 130, 30),
    Pair(2163, 2164, Art::Glyph, 131, 30),
    Pair(2165, 2166, Art::Glyph, 132, 30),
    Pair(2167, 2168, Art::Glyph, 133, 30),
    Pair(2169, 2170, Art::Glyph, 134, 30),
    Pair(2171, 2172, Art::Glyph, 135, 30),
    Pair(2173, 2174, Art::Glyph, 136, 30),
    Pair(2175, 2176, Art::Glyph, 137, 30),
    Pair(2177, 2178, Art::Glyph, 138, 30),
    Pair(2131, 2132, Art::Glyph, 139, 30),
    Pair(2133, 2134, Art::Glyph, 140, 30),
    Pair(2135, 2136, Art::Glyph, 145, 30),
    Pair(2137, 2138, Art::Glyph, 146, 30),
    Pair(2139, 2140, Art::Glyph, 147, 30),
    Pair(2141, 2142, Art::Glyph, 148, 30),
    Pair(2322, 2323, Art::Glyph, 65, 30),
    Pair(2143, 2144, Art::Glyph, 149, 30),
    Pair(2145, 2146, Art::Glyph, 150, 30),
    Pair(2147, 2148, Art::Glyph, 151, 30),
    Pair(2149, 2150, Art::Glyph, 152, 30),
    Pair(2153, 2154, Art::Glyph, 153, 30),
    Pair(2155, 2156, Art::Glyph, 154, 30),
    Pair(2157, 2158, Art::Glyph, 155, 30),
    Pair(2159, 2160, Art::Glyph, 156, 30),
    Pair(2161, 2162, Art::Glyph, 160, 30),
    // Play marks.
    Pair(2183, 2184, Art::Glyph, 36, 40),
    Pair(2181, 2182, Art::Glyph, 37, 40),
    Pair(2193, 2194, Art::Glyph, 34, 40),
    Pair(2191, 2192, Art::Glyph, 35, 40),
    // Regions, bars and spacers.
    Pair(2207, 2208, Art::Pedal),
    Pair(2209, 2210, Art::PedalUp),
    Pair(2211, 2212, Art::DoubleBar),
    Pair(2213, 2214, Art::EndBar),
    Pair(2215, 2216, Art::RepeatStart),
    Pair(2217, 2218, Art::RepeatEnd),
    Pair(2219, 2220, Art::Hairpin, 1),
    Pair(2221, 2222, Art::Hairpin, 0),
    Pair(2223, 2224, Art::Octave, 0),
    Pair(2197, 2198, Art::Octave, 1),
    Pair(2199, 2200, Art::RepeatBracket, 1),
    Pair(2201, 2202, Art::RepeatBracket, 2),
    Pair(2203, 2204, Art::Pad),
    Pair(2205, 2206, Art::Glyph, 40, 40),
    Pair(2294, 2295, Art::MultiBarRest),
});

// Pictures that do not form a pair with equal art. 2127 and 2128 differ in stem direction as well
// as background, which is why both are spelled out here.
constexpr std::array kSingles{
    Alternate(2122, Art::Dots, 2),
    Alternate(2020, Art::Glyph, 112, 40),
    Alternate(2019, Art::DoubleFlat),
    Picture{3007, Art::Glyph, 66, kGlyphEm, false},
    // Stems up while released, down while pressed.
    Picture{2127, Art::Note, 4, 0, false},
    Picture{2128, Art::Note, 4, 1, true},
};

// Looks through the pairs first and then the singles. The search is linear, and the result is a
// copy of the row.
std::optional<Picture> Find(std::uint16_t id) {
  // Id 0 counts as no picture, so it must not be used in the tables.
  if (id == 0) return std::nullopt;
  for (const auto& pair : kPairs) {
    for (const auto& picture : pair) {
      if (picture.id == id) return picture;
    }
  }
  for (const auto& picture : kSingles) {
    if (picture.id == id) return picture;
  }
  return std::nullopt;
}

// The box a picture's ink is fitted into, with a pixel of air on every side.
constexpr double kBoxWidth = ButtonPictures::kWidth - 2.0;
// With the one-unit margin on each side the ink has 28 by 18 units to fill.
constexpr double kBoxHeight = ButtonPictures::kHeight - 2.0;
// Default stroke width in picture units, so at scale 2 it covers two pixels.
constexpr double kLine = 1.0;

// A bounding rectangle with y growing downwards. Ink above the glyph's baseline therefore has a
// negative top.
struct Ink {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  // Grows this rectangle to cover both. A default Ink is the point (0, 0), not an empty area, so
  // adding to one would pull the origin into the result.
  void Add(const Ink& other) {
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
  }
  [[nodiscard]] double Width() const { return right - left; }
  [[nodiscard]] double Height() const { return bottom - top; }
};

// One glyph of a picture, placed in ems from the picture's origin.
struct PlacedGlyph {
  // The program's symbol code, which Select translates into a font and a glyph index.
  SymbolIndex code;
  // Offsets scale with the font size: 0.38 is 38 units when measured at 100 per em, and 7.6 when
  // drawn at 20.
  double x = 0;
  double y = 0;
};

// Measures and draws symbols on a borrowed context. Both operations leave the context's font face
// and size changed, so other text drawing has to set its own font, as InkText does.
class GlyphSet {
 public:
  explicit GlyphSet(cairo_t* cr) : cr_(cr) {}

  // The glyph's face and index through the symbol map; false when the font is missing.
  bool Select(SymbolIndex code, double em, cairo_glyph_t& glyph) {
    // A symbol without a font name of its own falls back to the general symbol font.
    const std::string family = FontUtils::GetSymbolFontName(code).empty()
                                   ? std::string("QVW Symbols")
                                   : FontUtils::GetSymbolFontName(code);
    auto face = gdi::FontSystem::Instance().MusicFaceFor(family);
    if (!face) return false;
    // A mapped value of 0 means the symbol map gives no replacement, and the symbol code itself is
    // used as the character. Either value is cut to eight bits; the codes in the tables stay below
    // 256.
    const int mapped = FontUtils::GetSymbolGlyph(code);
    cairo_set_font_face(cr_, (*face)->CairoFace());
    cairo_set_font_size(cr_, em);
    glyph.index = (*face)->GlyphOf(static_cast<std::uint8_t>(mapped != 0 ? mapped : code));
    // Index 0 is treated as a missing glyph, so callers skip the symbol instead of drawing it.
    return glyph.index != 0;
  }

  // The ink of the glyphs at 1 em = 100 units.
  std::optional<Ink> Measure(const std::vector<PlacedGlyph>& glyphs) {
    // Stays empty until the first glyph is found, so that the union starts from real ink and not
    // from the origin.
    std::optional<Ink> ink;
    for (const auto& placed : glyphs) {
      cairo_glyph_t glyph{0, 0, 0};
      // A symbol that cannot be found is left out, and the others are still measured.
      if (!Select(placed.code, 100, glyph)) continue;
      cairo_text_extents_t e;
      cairo_glyph_extents(cr_, &glyph, 1, &e);
      // Cairo's bearings run from the glyph's origin to the corner of its ink. A y bearing of -70
      // with a height of 80 gives a top of -70 and a bottom of 10.
      const Ink one{placed.x * 100 + e.x_bearing, placed.y * 100 + e.y_bearing,
                    placed.x * 100 + e.x_bearing + e.width,
                    placed.y * 100 + e.y_bearing + e.height};
      if (ink)
        ink->Add(one);
      else
        ink = one;
    }
    return ink;
  }

  // Draws the glyphs at the em size with the origin at (x, y).
  void Draw(const std::vector<PlacedGlyph>& glyphs, double em, double x, double y) {
    for (const auto& placed : glyphs) {
      cairo_glyph_t glyph{0, x + placed.x * em, y + placed.y * em};
      // Select runs again here because the context still has the measuring size or another glyph's
      // font. It fills in only the index and leaves the position set above.
      if (Select(placed.code, em, glyph)) cairo_show_glyphs(cr_, &glyph, 1);
    }
  }

 private:
  cairo_t* cr_;
};

// Where glyphs measured in hundredths of an em land in the picture.
struct Fitted {
  // Font size in picture units; x and y below are the glyph origin, not the corner of the ink.
  double em = 0;
  double x = 0;
  double y = 0;
  // With x at 5 and an em of 40, a point at 25 units lands at 5 + 25 * 0.4 = 15. DrawNote uses
  // this to attach the stem to its scaled head.
  [[nodiscard]] double X(double units) const { return x + units * em / 100; }
  [[nodiscard]] double Y(double units) const { return y + units * em / 100; }
};

// Scales the glyphs' ink (and the extra ink of lines drawn beside them) to fit the box,
// never above maxEm pixels when given, centred; empty when the glyphs have no ink.
std::optional<Fitted> Fit(GlyphSet& set, const std::vector<PlacedGlyph>& glyphs, double maxEm,
                          const std::optional<Ink>& extra = std::nullopt) {
  auto ink = set.Measure(glyphs);
  // Extra ink does not rescue a picture whose glyphs are missing. The test also keeps zero out of
  // the divisions below.
  if (!ink || ink->Width() <= 0 || ink->Height() <= 0) {
    QV_LOG_WARN("button picture without ink (symbol {})", glyphs.empty() ? 0 : glyphs.front().code);
    return std::nullopt;
  }
  if (extra) ink->Add(*extra);
  // The tighter direction decides. Ink 50 wide and 120 high allows 56 by width but only 15 by
  // height, so the em becomes 15.
  double em = std::min(kBoxWidth / ink->Width(), kBoxHeight / ink->Height()) * 100;
  if (maxEm > 0) em = std::min(em, maxEm);
  const double scale = em / 100;
  // Half the free space gives the edge of the ink; taking off the scaled left or top then gives
  // the origin. For ink 50 wide at em 15 the edge is (30 - 7.5) / 2 = 11.25.
  return Fitted{em, (ButtonPictures::kWidth - ink->Width() * scale) / 2 - ink->left * scale,
                (ButtonPictures::kHeight - ink->Height() * scale) / 2 - ink->top * scale};
}

// If the symbols cannot be fitted, nothing is drawn and the button shows its plain background.
void DrawGlyphs(cairo_t* cr, const std::vector<PlacedGlyph>& glyphs, double maxEm) {
  GlyphSet set(cr);
  if (const auto fitted = Fit(set, glyphs, maxEm))
    set.Draw(glyphs, fitted->em, fitted->x, fitted->y);
}

// A stroke lies half its width to each side of the path, so a one-unit line at 12.5 covers exactly
// 12 to 13. That is why many callers pass coordinates ending in a half.
void InkLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width = kLine) {
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

// Takes two opposite corners, unlike Cairo's rectangle, which wants a width and a height.
void InkBox(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_fill(cr);
}

void InkText(cairo_t* cr, const char* text, double size, double centreX, double baseline) {
  cairo_select_font_face(cr, "Liberation Serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  // Centres the visible ink rather than the advance width. Ink 8 wide with a bearing of 1 around
  // 15 starts the text at 10, so the ink runs from 11 to 19.
  cairo_move_to(cr, centreX - e.width / 2 - e.x_bearing, baseline);
  cairo_show_text(cr, text);
}

// A note as the score draws it: head, stem and flags at the head's origin; stem up unless
// down is asked; a drum head when given.
void DrawNote(cairo_t* cr, int noteType, bool stemDown, SymbolIndex drumHead = 0) {
  // Indexed by note value, where 7 is the longest and 0 the shortest; values 0 to 4 share the
  // filled head. The flag tables cover only values 0 to 3, which the test before their use
  // ensures.
  constexpr std::array<SymbolIndex, 8> kHeads{99, 99, 99, 99, 99, 98, 97, 96};
  constexpr std::array<SymbolIndex, 4> kUpFlags{106, 105, 104, 103};
  constexpr std::array<SymbolIndex, 4> kDownFlags{79, 78, 77, 76};
  const auto index = static_cast<std::size_t>(std::clamp(noteType, 0, 7));
  std::vector<PlacedGlyph> glyphs{{drumHead != 0 ? drumHead : kHeads[index], 0, 0}};
  if (noteType <= 3) glyphs.push_back({stemDown ? kDownFlags[index] : kUpFlags[index], 0, 0});
  GlyphSet set(cr);
  // The two longest values have no stem, so the head alone fills the box.
  if (noteType >= 6) {
    DrawGlyphs(cr, glyphs, 0);
    return;
  }
  // The head alone tells where the stem attaches, while the full set tells how far it must reach
  // to meet the flags.
  const auto head = set.Measure({glyphs.front()});
  const auto all = set.Measure(glyphs);
  if (!head || !all) return;
  // Three and a half line gaps (an em is 5.29 of them), longer for the many-flagged values.
  const double stem = (3.5 + std::max(0, 2 - noteType) * 0.75) / 5.29 * 100;
  // The stem starts at the head's mid-height. Its length above is 66 units for value 4 (3.5 /
  // 5.29) and 94.5 for value 0 (5 / 5.29).
  const double middle = (head->top + head->bottom) / 2;
  const double stemWidth = 5;
  // Up stems stand at the right of the head and down stems at the left, moved inwards by half
  // their width so that the outer edges line up. A right edge at 60 puts the stem's centre at
  // 57.5.
  const double x = stemDown ? head->left + stemWidth / 2 : head->right - stemWidth / 2;
  // An up stem ends at a smaller y than it starts, hence min for up and max for down. Either way
  // it is lengthened if the flags reach further.
  const double end =
      stemDown ? std::max(middle + stem, all->bottom) : std::min(middle - stem, all->top);
  // The end lies above the middle for an up stem and below it for a down stem, so both are sorted
  // to keep top above bottom.
  const Ink stemInk{x - stemWidth / 2, std::min(middle, end), x + stemWidth / 2,
                    std::max(middle, end)};
  // The stem goes in as extra ink; otherwise the note would be scaled to its head and flags, and
  // the stem could run out of the box.
  const auto fitted = Fit(set, glyphs, 0, stemInk);
  if (!fitted) return;
  set.Draw(glyphs, fitted->em, fitted->x, fitted->y);
  // The 0.05 em matches the stem width of 5 units assumed above, but small notes keep at least the
  // normal line width.
  InkLine(cr, fitted->X(x), fitted->Y(middle), fitted->X(x), fitted->Y(end),
          std::max(kLine, fitted->em * 0.05));
}

// The semibreve and minim rests look alike but for the stave line they hang from or sit on.
void DrawRestOnLine(cairo_t* cr, SymbolIndex code, bool hangs) {
  GlyphSet set(cr);
  const std::vector<PlacedGlyph> glyphs{{code, 0, 0}};
  const auto ink = set.Measure(glyphs);
  if (!ink) return;
  // A fixed size instead of Fit, because the rest is positioned by its line and not centred
  // vertically.
  const double em = 30;
  const double x = (ButtonPictures::kWidth - ink->Width() * em / 100) / 2 - ink->left * em / 100;
  const double line = hangs ? 7.5 : 12.5;
  // The ink starts at the line's upper edge when hanging (7) and ends at its lower edge when
  // sitting (13). It thus overlaps the full thickness of the line and leaves no gap.
  const double y = hangs ? line - 0.5 - ink->top * em / 100 : line + 0.5 - ink->bottom * em / 100;
  set.Draw(glyphs, em, x, y);
  InkLine(cr, 4, line, 26, line);
}

void DrawDots(cairo_t* cr, int count) {
  const double gap = 7;
  // Centres the row: one dot sits at 15, two sit at 11.5 and 18.5.
  const double first = ButtonPictures::kWidth / 2.0 - gap * (count - 1) / 2;
  for (int i = 0; i < count; ++i) {
    cairo_arc(cr, first + gap * i, ButtonPictures::kHeight / 2.0, 2.2, 0, 2 * M_PI);
    // Filling each dot also clears the path. Without that, Cairo would join the next arc to the
    // previous one with a straight line.
    cairo_fill(cr);
  }
}

// A five-line stave with the key's accidentals in the treble clef's order.
void DrawKeySig(cairo_t* cr, int count) {
  // With the half unit added below, the stave lines lie at y 6, 9, 12, 15 and 18.
  constexpr double kGap = 3;
  constexpr double kTop = 5.5;
  // Grey lines, so that the accidentals stand out at a small size.
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.55);
  for (int line = 0; line < 5; ++line)
    InkLine(cr, 1, kTop + line * kGap + 0.5, 29, kTop + line * kGap + 0.5);
  // Back to black before the accidentals, which would otherwise come out as grey as the stave.
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Staff steps below the top line (half gaps) of each accidental.
  constexpr std::array<int, 7> kSharpSteps{0, 3, -1, 2, 5, 1, 4};
  // One step is 1.5 units. The first flat, at step 4, sits on the middle line at 6 + 4 * 1.5 = 12;
  // the sharp at step -1 stands above the top line at 4.5. Both tables hold seven entries, so the
  // count must stay between -7 and 7.
  constexpr std::array<int, 7> kFlatSteps{4, 1, 5, 2, 6, 3, 7};
  const bool sharps = count > 0;
  const int n = std::abs(count);
  GlyphSet set(cr);
  const SymbolIndex code = sharps ? 109 : 110;
  const auto ink = set.Measure({{code, 0, 0}});
  if (!ink) return;
  const double em = 17;
  // Six or seven accidentals move closer together: seven span 21.6 units between the first and the
  // last instead of 25.2.
  const double step = n > 5 ? 3.6 : 4.2;
  // The left edge of the first accidental's ink, with the whole row centred in the box.
  const double left = (ButtonPictures::kWidth - step * (n - 1) - ink->Width() * em / 100) / 2;
  for (int i = 0; i < n; ++i) {
    const int steps = (sharps ? kSharpSteps : kFlatSteps)[static_cast<std::size_t>(i)];
    // Sharps are centred on their line or space, flats sit with their bowl on it.
    const double anchor = sharps ? (ink->top + ink->bottom) / 2 : ink->bottom - ink->Height() * 0.3;
    // Moves the baseline so that the anchor point, not the glyph's origin, falls on the wanted
    // step.
    const double y = kTop + 0.5 + steps * kGap / 2 - anchor * em / 100;
    set.Draw({{code, 0, 0}}, em, left + i * step - ink->left * em / 100, y);
  }
}

void DrawTimeSig(cairo_t* cr, int numerator, int denominator) {
  // The digits follow one another from symbol code 48, so 4 becomes 52. Only 0 to 9 work: 10 would
  // give 58, which the table uses for a different symbol.
  const auto digit = [](int value) { return static_cast<SymbolIndex>(48 + value); };
  // The digits stand on a stave's middle line, an em apart of half their height.
  DrawGlyphs(cr, {{digit(numerator), 0, 0}, {digit(denominator), 0, 0.38}}, 0);
}

// Handles the four bar line kinds, all placed around the centre at 15. The end repeat mirrors the
// start repeat, so a change to one offset needs the same change with the opposite sign in the
// other.
void DrawBars(cairo_t* cr, Art art) {
  const double top = 3;
  const double bottom = 17;
  const double mid = ButtonPictures::kWidth / 2.0;
  // The two dots lie 1.5 units above and below the mid-height of 10.
  const auto dots = [&](double x) {
    cairo_arc(cr, x, 8.5, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, x, 11.5, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
  };
  switch (art) {
    case Art::DoubleBar:
      InkLine(cr, mid - 2.5, top, mid - 2.5, bottom);
      InkLine(cr, mid + 2.5, top, mid + 2.5, bottom);
      break;
    case Art::EndBar:
      InkLine(cr, mid - 3.5, top, mid - 3.5, bottom);
      InkBox(cr, mid, top, mid + 3, bottom);
      break;
    case Art::RepeatStart:
      InkBox(cr, mid - 6, top, mid - 3, bottom);
      InkLine(cr, mid - 0.5, top, mid - 0.5, bottom);
      dots(mid + 3.5);
      break;
    case Art::RepeatEnd:
      dots(mid - 3.5);
      InkLine(cr, mid + 0.5, top, mid + 0.5, bottom);
      InkBox(cr, mid + 3, top, mid + 6, bottom);
      break;
    default:
      break;
  }
}

void DrawHairpin(cairo_t* cr, bool opening) {
  const double open = opening ? 26 : 4;
  const double closed = opening ? 4 : 26;
  cairo_set_line_width(cr, kLine * 1.2);
  // Both arms form one path through the closed end, so they meet there in a proper join.
  cairo_move_to(cr, open, 4);
  cairo_line_to(cr, closed, 10);
  cairo_line_to(cr, open, 16);
  cairo_stroke(cr);
}

void DrawOctave(cairo_t* cr, bool above) {
  InkText(cr, above ? "8va" : "8vb", 10, 9, above ? 10 : 16);
  const double y = above ? 5.5 : 11.5;
  const double dashes[] = {2, 2};
  cairo_set_dash(cr, dashes, 2, 0);
  InkLine(cr, 17, y, 27, y);
  // The dash pattern stays in the context until it is reset, and the closing hook must be solid.
  cairo_set_dash(cr, nullptr, 0, 0);
  // The hook points towards the notes: down from an 8va line, up from an 8vb line.
  InkLine(cr, 27.5, y, 27.5, above ? y + 5 : y - 5);
}

void DrawRepeatBracket(cairo_t* cr, int ending) {
  cairo_set_line_width(cr, kLine);
  cairo_move_to(cr, 3.5, 17);
  cairo_line_to(cr, 3.5, 3.5);
  cairo_line_to(cr, 27, 3.5);
  // Only the first ending gets the closing stroke on the right; the second stays open. Any number
  // other than 1 is drawn as the second ending.
  if (ending == 1) cairo_line_to(cr, 27, 10);
  cairo_stroke(cr);
  InkText(cr, ending == 1 ? "1." : "2.", 10, 11, 14);
}

void DrawPad(cairo_t* cr) {
  // A space pushed open between two bar lines.
  InkLine(cr, 3.5, 4, 3.5, 16);
  InkLine(cr, 26.5, 4, 26.5, 16);
  InkLine(cr, 6, 10, 24, 10);
  cairo_move_to(cr, 6, 10);
  cairo_line_to(cr, 10, 7.5);
  cairo_line_to(cr, 10, 12.5);
  cairo_close_path(cr);
  cairo_move_to(cr, 24, 10);
  cairo_line_to(cr, 20, 7.5);
  cairo_line_to(cr, 20, 12.5);
  cairo_close_path(cr);
  // Closing each triangle keeps them as separate shapes in one path, so a single fill paints both
  // arrowheads.
  cairo_fill(cr);
}

void DrawMultiBarRest(cairo_t* cr) {
  InkBox(cr, 6, 11, 24, 15);
  InkLine(cr, 6, 9, 6, 17);
  InkLine(cr, 24, 9, 24, 17);
  // The number is a fixed sample, with its baseline just above the end strokes, which start at 9.
  InkText(cr, "4", 9, 15, 8.5);
}

void DrawPedal(cairo_t* cr, bool up) {
  if (up) {
    cairo_set_line_width(cr, 1.3);
    // Four lines through the centre, 45 degrees apart, give a star with eight arms of length 6.
    // The diagonal arms reach about 4.24 units in each direction.
    for (int i = 0; i < 4; ++i) {
      const double angle = M_PI / 4 * i;
      const double dx = 6 * std::cos(angle);
      const double dy = 6 * std::sin(angle);
      InkLine(cr, 15 - dx, 10 - dy, 15 + dx, 10 + dy, 1.3);
    }
    cairo_arc(cr, 15, 10, 2.2, 0, 2 * M_PI);
    cairo_fill(cr);
    return;
  }
  InkText(cr, "Ped.", 11, 15, 14);
}

// The one place where a and b are interpreted. A kind of Art without a case here would leave just
// the background.
void Paint(cairo_t* cr, const Picture& picture) {
  switch (picture.art) {
    case Art::Glyph:
      // Here b is the largest em, and 0 lets the symbol grow until it fills the box.
      DrawGlyphs(cr, {{picture.a, 0, 0}}, picture.b);
      break;
    case Art::Note:
      DrawNote(cr, picture.a, picture.b == 1);
      break;
    case Art::DrumNote:
      // Value 4 gives a stem without flags; only the head symbol differs from an ordinary note.
      DrawNote(cr, 4, false, 100);
      break;
    case Art::Dots:
      DrawDots(cr, picture.a);
      break;
    case Art::RestOnLine:
      DrawRestOnLine(cr, picture.a, picture.b == 1);
      break;
    case Art::DoubleFlat:
      // The second flat is shifted by 0.17 em, about 5 units at the cap of 30, which is the same
      // cap that the single flat has.
      DrawGlyphs(cr, {{110, 0, 0}, {110, 0.17, 0}}, 30);
      break;
    case Art::KeySig:
      DrawKeySig(cr, picture.a);
      break;
    case Art::TimeSig:
      DrawTimeSig(cr, picture.a, picture.b);
      break;
    case Art::DoubleBar:
    case Art::EndBar:
    case Art::RepeatStart:
    case Art::RepeatEnd:
      DrawBars(cr, picture.art);
      break;
    case Art::Hairpin:
      DrawHairpin(cr, picture.a == 1);
      break;
    case Art::Octave:
      DrawOctave(cr, picture.a == 1);
      break;
    case Art::RepeatBracket:
      DrawRepeatBracket(cr, picture.a);
      break;
    case Art::Pad:
      DrawPad(cr);
      break;
    case Art::MultiBarRest:
      DrawMultiBarRest(cr);
      break;
    case Art::Pedal:
      DrawPedal(cr, false);
      break;
    case Art::PedalUp:
      DrawPedal(cr, true);
      break;
  }
}

}  // namespace

// Says only that the id is registered. A picture whose font is missing still counts, and Render
// then returns the background without the symbol.
bool ButtonPictures::Has(std::uint16_t id) { return Find(id).has_value(); }

ButtonImage ButtonPictures::Render(std::uint16_t id, int scale) {
  const auto picture = Find(id);
  // A scale of 0 or less gives the same empty image as an unknown id, so no surface without an
  // area is created.
  if (!picture || scale < 1) return {};
  const int width = kWidth * scale;
  const int height = kHeight * scale;
  gdi::CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  gdi::CairoPtr cr(cairo_create(surface.get()));
  // From here on everything is drawn in 30 by 20 coordinates. Glyphs and lines are rendered at the
  // final size instead of being enlarged afterwards, so they stay sharp.
  cairo_scale(cr.get(), scale, scale);
  const gdi::ColorRef background = picture->highlighted ? kButtonHighlight : kBarBackground;
  cairo_set_source_rgb(cr.get(), gdi::RedOf(background) / 255.0, gdi::GreenOf(background) / 255.0,
                       gdi::BlueOf(background) / 255.0);
  // Covers the whole surface with an opaque colour, so every pixel of the result has full alpha.
  cairo_paint(cr.get());
  // Most drawing functions do not set a colour themselves and rely on this black.
  cairo_set_source_rgb(cr.get(), 0, 0, 0);
  Paint(cr.get(), *picture);
  // Cairo requires a flush before the pixel memory is read directly, since drawing may still be
  // pending.
  cairo_surface_flush(surface.get());
  ButtonImage image{width, height,
                    std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  // The stride is counted in bytes and may exceed the width of a row, while the returned pixels
  // are packed without gaps. Hence the copy goes row by row: at scale 2 it copies 40 rows of 60
  // pixels, 240 bytes each.
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int row = 0; row < height; ++row) {
    std::memcpy(&image.pixels[static_cast<std::size_t>(row * width)], data + row * stride,
                static_cast<std::size_t>(width) * sizeof(std::uint32_t));
  }
  return image;
}

std::vector<std::uint16_t> ButtonPictures::Ids() {
  std::vector<std::uint16_t> ids;
  for (const auto& pair : kPairs) {
    for (const auto& picture : pair) ids.push_back(picture.id);
  }
  for (const auto& picture : kSingles) ids.push_back(picture.id);
  // The tables are grouped by subject and not by number, so the ascending order comes from this
  // sort.
  std::ranges::sort(ids);
  return ids;
}

}  // namespace qv
