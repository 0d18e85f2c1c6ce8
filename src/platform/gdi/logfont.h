#pragma once
// The drawing layer reads fonts from the program's one LOGFONT-shaped record. A negative
// height is the em (character height), a positive height the cell height, in logical units.

#include "qvcore/foundation/logfont.h"

namespace qv::gdi {

using LogFont = ::qv::LogFont;

}  // namespace qv::gdi
