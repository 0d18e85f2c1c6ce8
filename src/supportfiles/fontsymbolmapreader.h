#pragma once
// The font-symbol map file ("qv3symbols_fontmap.json"): when it lists at least one usable
// symbol, its glyphs take the place of the whole built-in symbol map.

#include <filesystem>

#include "qvcore/foundation/fontutils.h"

namespace qv::io {

// The glyphs of the file's entries, the first entry of a symbol winning; entries without a
// name or an index are skipped. Throws std::runtime_error when the file cannot be read and
// nlohmann::json's exceptions when it is not a map file.
[[nodiscard]] FontUtils::SymbolMap ParseFontSymbolMap(const std::filesystem::path& path);

// Replaces the process-wide symbol map by the file's glyphs; a file with no usable entry
// leaves it as it was. Throws as ParseFontSymbolMap, before anything is replaced.
void ReadFontSymbolMap(const std::filesystem::path& path);

}  // namespace qv::io
