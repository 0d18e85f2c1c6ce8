/*
 * Answers questions about music symbols and converts font heights, around two pieces of
 * process-wide state: the symbol map and the current height function. The fixed name table defines
 * which ids are valid and, together with a short list of exceptions, seeds the map on first use.
 * Glyph, font and offset lookups read the map as it stands, so they follow a replacement, while
 * the code and name checks use only the fixed table. The select functions change which conversion
 * later callers receive.
 */
#include "qvcore/foundation/fontutils.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "qvcore/foundation/rounding.h"

namespace qv::FontUtils {

namespace {

// Rows must stay sorted by id, because CheckSymbolCode searches them by halves. Ids have gaps, and
// 0 is not among them, which lets 0 stand for "no symbol" in the lookups.
constexpr std::array<SymbolName, 129> kSymbolNames{{
    {34, "recfrom"},
    {35, "recto"},
    {36, "playfrom"},
    {37, "playto"},
    {38, "arrowleft"},
    {39, "arrowright"},
    {40, "customspace"},
    {45, "timesigcsplit"},
    {47, "timesigc"},
    {48, "num0"},
    {49, "num1"},
    {50, "num2"},
    {51, "num3"},
    {52, "num4"},
    {53, "num5"},
    {54, "num6"},
    {55, "num7"},
    {56, "num8"},
    {57, "num9"},
    {58, "midievent"},
    {59, "pitchwheel"},
    {60, "channelpressure"},
    {61, "sysex"},
    {62, "tempo"},
    {65, "orn25"},
    {66, "drumclef"},
    {67, "altoclef"},
    {68, "tenorclef"},
    {69, "marcato"},
    {70, "bassclef"},
    {71, "trebleclef"},
    {72, "staccato"},
    {73, "verystaccato"},
    {74, "strong"},
    {75, "firm"},
    {76, "quavertail_d"},
    {77, "squavertail_d"},
    {78, "dsquavertail_d"},
    {79, "hdsquavertail_d"},
    {80, "crotchettail_d"},
    {81, "barbershoptrebleclef"},
    {82, "barbershopbassclef"},
    {96, "brevehead"},
    {97, "semibrevehead"},
    {98, "minimhead"},
    {99, "crotchethead"},
    {100, "drumhead"},
    {101, "headdot"},
    {102, "crotchettail"},
    {103, "quavertail"},
    {104, "squavertail"},
    {105, "dsquavertail"},
    {106, "hdsquavertail"},
    {107, "quavernote"},
    {108, "crotchetnote"},
    {109, "sharp"},
    {110, "flat"},
    {111, "natural"},
    {112, "doublesharp"},
    {113, "d_semibreverest"},
    {114, "minimrest"},
    {115, "semibreverest"},
    {116, "crotchetrest"},
    {117, "quaverrest"},
    {118, "squaverrest"},
    {119, "dsquaverrest"},
    {120, "hdsquaverrest"},
    {121, "d_crotchetrest"},
    {122, "d_quaverrest"},
    {123, "d_squaverrest"},
    {124, "d_dsquaverrest"},
    {125, "d_hdsquaverrest"},
    {126, "d_minimrest"},
    {130, "orn1"},
    {131, "orn2"},
    {132, "orn3"},
    {133, "orn4"},
    {134, "orn5"},
    {135, "orn6"},
    {136, "orn7"},
    {137, "orn8"},
    {138, "orn9"},
    {139, "orn10"},
    {140, "orn11"},
    {145, "orn12"},
    {146, "orn13"},
    {147, "orn14"},
    {148, "orn15"},
    {149, "orn16"},
    {150, "orn17"},
    {151, "orn18"},
    {152, "orn19"},
    {153, "orn20"},
    {154, "orn21"},
    {155, "orn22"},
    {156, "orn23"},
    {160, "orn24"},
    {161, "dynp"},
    {162, "dynpp"},
    {163, "dynppp"},
    {164, "dynmp"},
    {165, "dynm"},
    {166, "dynmf"},
    {167, "dynf"},
    {168, "dynff"},
    {169, "dynfff"},
    {170, "dynpf"},
    {171, "dynfp"},
    {180, "curlybrace"},
    {182, "bracetop"},
    {183, "bracebottom"},
    {190, "triplet"},
    {210, "region0"},
    {211, "region1"},
    {212, "region2"},
    {213, "region3"},
    {214, "region4"},
    {215, "region5"},
    {216, "region6"},
    {217, "region7"},
    {218, "region8"},
    {219, "region9"},
    {220, "dd_semibreverest"},
    {221, "dd_crotchetrest"},
    {222, "dd_quaverrest"},
    {223, "dd_squaverrest"},
    {224, "dd_dsquaverrest"},
    {225, "dd_hdsquaverrest"},
    {226, "dd_minimrest"},
}};

// Looks for a neighbouring pair that breaks the order; using >= rather than > makes a repeated id
// fail the build too.
constexpr bool IdsAscend() {
  return std::ranges::adjacent_find(kSymbolNames, [](const SymbolName& a, const SymbolName& b) {
           return a.id >= b.id;
         }) == kSymbolNames.end();
}
static_assert(IdsAscend(), "symbol ids must ascend without repeats");

// Entries that differ from "the id's own code in the primary font".
const std::array<std::pair<SymbolIndex, SymbolGlyph>, 12>& Exceptions() {
  // Id 65 draws code 148 of the secondary font, while id 148 draws the same code of the primary
  // one, both shifted by -50 percent in x. Id 109 keeps its own code and font but adds a hot spot;
  // its Point type is spelled out so that the hot-spot constructor is chosen and not the one
  // taking a font name.
  static const std::array<std::pair<SymbolIndex, SymbolGlyph>, 12> exceptions{{
      {65, SymbolGlyph(148, {-50, 0}, std::string(kSecondaryMusicFontName))},
      {81, SymbolGlyph(71, {0, 0}, std::string(kSecondaryMusicFontName))},
      {82, SymbolGlyph(70, {0, 0}, std::string(kSecondaryMusicFontName))},
      {109, SymbolGlyph(109, {0, 0}, geom::Point<std::int32_t>{35, -18})},
      {148, SymbolGlyph(148, {-50, 0})},
      {220, SymbolGlyph(113, {-50, 0}, std::string(kSecondaryMusicFontName))},
      {221, SymbolGlyph(121, {-50, 0}, std::string(kSecondaryMusicFontName))},
      {222, SymbolGlyph(122, {-50, 0}, std::string(kSecondaryMusicFontName))},
      {223, SymbolGlyph(123, {-50, 0}, std::string(kSecondaryMusicFontName))},
      {224, SymbolGlyph(124, {-50, 0}, std::string(kSecondaryMusicFontName))},
      {225, SymbolGlyph(125, {-50, 0}, std::string(kSecondaryMusicFontName))},
      {226, SymbolGlyph(126, {-50, 0}, std::string(kSecondaryMusicFontName))},
  }};
  return exceptions;
}

// Being local to the function, the map is built at the first call, so code running during static
// initialization can use it whatever the order of the source files.
SymbolMap& MutableSymbolMap() {
  static SymbolMap map = DefaultSymbolMap();
  return map;
}

FontHeightFunction& CurrentFontHeightFunction() {
  static FontHeightFunction current = PixelsToPageUnits;
  return current;
}

// The pointer leads into the current map and dies when ReplaceSymbolMap swaps the contents, so the
// callers below copy the field they need at once.
const SymbolGlyph* FindGlyph(SymbolIndex id) {
  const auto& map = GetSymbolMap();
  const auto found = map.find(id);
  return found == map.end() ? nullptr : &found->second;
}

// 25.4 mm per inch times 50 units per mm is 1270 units per inch; divided by 72 points, one point
// is about 17.64 units.
constexpr double kPageUnitsPerPoint = 25.4 * 50 / 72;

}  // namespace

std::span<const SymbolName> SymbolNames() { return kSymbolNames; }

// Every exception id also appears in the name table, so the result has exactly one entry for each
// of the 129 names.
SymbolMap DefaultSymbolMap() {
  SymbolMap map;
  for (const auto& [id, glyph] : Exceptions()) map.emplace(id, glyph);
  // emplace keeps an existing key, so the exceptions stay.
  for (const auto& row : kSymbolNames) map.emplace(row.id, SymbolGlyph(row.id));
  return map;
}

const SymbolMap& GetSymbolMap() { return MutableSymbolMap(); }

// Assigns into the same map object, so a reference from GetSymbolMap stays good and shows the new
// entries. Ids absent from the new map are not filled in from the defaults.
void ReplaceSymbolMap(SymbolMap map) { MutableSymbolMap() = std::move(map); }

std::int32_t GetSymbolGlyph(SymbolIndex id) {
  const auto* glyph = FindGlyph(id);
  return glyph ? glyph->glyphIndex : 0;
}

std::string GetSymbolFontName(SymbolIndex id) {
  const auto* glyph = FindGlyph(id);
  return glyph ? glyph->fontName : std::string();
}

geom::Point<std::int32_t> GetSymbolOffset(SymbolIndex id) {
  const auto* glyph = FindGlyph(id);
  return glyph ? glyph->offset : geom::Point<std::int32_t>{};
}

// Checks against the fixed table, not the current map, so replacing the map never changes which
// codes count as valid.
std::int32_t CheckSymbolCode(std::int32_t code) {
  const bool valid = std::ranges::binary_search(kSymbolNames, code, {}, &SymbolName::id);
  return valid ? code : 0;
}

// Folds only A to Z, which keeps the result independent of the locale: "Num3" becomes "num3" and
// gives 51. The table is ordered by id, so the name needs a linear search.
SymbolIndex SymbolIndexFromName(std::string_view name) {
  std::string lower(name);
  std::ranges::transform(lower, lower.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  const auto found = std::ranges::find(kSymbolNames, std::string_view(lower), &SymbolName::name);
  return found == kSymbolNames.end() ? 0 : found->id;
}

// 12 points times -17.64 is -211.67, which rounds to -212.
int PointsToPageUnits(int points) { return RoundHalfAway(points * -kPageUnitsPerPoint); }

// The two negations cancel, so the result keeps the sign of the input: -16 pixels is 12 points,
// 211.67 units, and comes back as -212. Rounding to whole points first matters: -15 pixels is
// 11.25 points, cut to 11, and gives -194, where a direct conversion would give -198. The factor
// -1.0 also keeps 72 / 96 out of integer division.
int PixelsToPageUnits(int pixels) {
  const int wholePoints = RoundHalfAway(pixels * -1.0 * 72 / 96);
  return -RoundHalfAway(wholePoints * kPageUnitsPerPoint);
}

// The reference makes the assignment reach the shared function, but the caller gets a copy, so
// copies handed out earlier keep their old conversion.
FontHeightFunction SelectFontHeightFunction(bool pixelHeights) {
  auto& current = CurrentFontHeightFunction();
  current =
      pixelHeights ? FontHeightFunction(PixelsToPageUnits) : FontHeightFunction(PointsToPageUnits);
  return current;
}

// Shares its state with SelectFontHeightFunction, so whichever of the two is called last decides
// for both.
FontHeightFunction SelectOffsetFunction(bool pixelHeights) {
  return SelectFontHeightFunction(pixelHeights);
}

FontHeightFunction GetFontHeightFunction() { return CurrentFontHeightFunction(); }

}  // namespace qv::FontUtils
