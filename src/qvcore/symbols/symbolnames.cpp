/*
 * Finds the written name of a symbol id. The mixed-case table is asked first, then the symbol map,
 * and an id found in neither gets the fallback text.
 */
#include "qvcore/symbols/symbolnames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace qv {
namespace {

constexpr std::string_view kUndefined = "Undefined";

// The few names in mixed case; every other name is the map's lower-case name in capitals.
constexpr std::array<FontUtils::SymbolName, 6> kMixedCaseNames{{
    {45, "TimeSigCSplit"},
    {47, "TimeSigC"},
    {58, "MidiEvent"},
    {81, "BarberShopTrebleClef"},
    {82, "BarberShopBassClef"},
    {190, "Triplet"},
}};

// The pointer leads into the table passed in, which must outlive it; null when no entry has the
// id.
const FontUtils::SymbolName* FindName(std::span<const FontUtils::SymbolName> names,
                                      SymbolIndex id) {
  const auto found = std::ranges::find(names, id, &FontUtils::SymbolName::id);
  return found == names.end() ? nullptr : &*found;
}

std::string Capitals(std::string_view name) {
  std::string text(name);
  // The character passes as unsigned char because toupper is undefined for negative values other
  // than EOF.
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

std::string SymbolNameFromCharCode(SymbolIndex id) {
  if (const auto* mixed = FindName(kMixedCaseNames, id)) return std::string(mixed->name);
  if (const auto* name = FindName(FontUtils::SymbolNames(), id)) return Capitals(name->name);
  return std::string(kUndefined);
}

}  // namespace qv
