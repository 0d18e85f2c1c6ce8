#pragma once
// The names of the music-font symbol ids as the property lists and the state dump write them
// ("SHARP", "TimeSigC", "DYNFF"): the ids of the symbol map, spelled as the score files know
// them.

#include <string>

#include "qvcore/foundation/fontutils.h"

namespace qv {

// The id's name; "Undefined" for any id without one (negative and large ids included).
[[nodiscard]] std::string SymbolNameFromCharCode(SymbolIndex id);

}  // namespace qv
