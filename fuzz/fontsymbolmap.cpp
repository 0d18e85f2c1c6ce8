// The font-symbol map file: any bytes as the file, read from disk as the program reads it. It
// either gives a map or throws what the reader promises (a JSON error), and every glyph it gives
// stands under a symbol the program knows or under index 0.

#include <algorithm>
#include <nlohmann/json.hpp>

#include "fuzzsupport.h"
#include "supportfiles/fontsymbolmapreader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietLogging();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = qv::fuzz::WriteInputFile("fontsymbolmap", data, size);
  qv::FontUtils::SymbolMap map;
  try {
    map = qv::io::ParseFontSymbolMap(input);
  } catch (const nlohmann::json::exception&) {
    return 0;  // not a map file
  }
  for (const auto& entry : map) {
    const bool known = std::ranges::any_of(
        qv::FontUtils::SymbolNames(), [&](const auto& name) { return name.id == entry.first; });
    qv::fuzz::Require(entry.first == 0 || known, "glyphs stand under known symbols or index 0");
  }
  return 0;
}
