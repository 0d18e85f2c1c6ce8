#pragma once
// Reading a typed bar:beat:tick position ("3:2:10", "+1:0:0", "480T"). Every number is read
// in full and checked, so a mistyped position is an error the dialog can show, never an
// exception.

#include <string_view>

#include "qvcore/foundation/barbeattick.h"
#include "qvcore/foundation/error.h"

namespace qv {

// An empty text is 0:0:0. A text holding "+" or "-" anywhere is relative and keeps its signed
// numbers. Otherwise digits ending in "T" or "t" are a plain tick count, and any other text is
// up to three ":"-separated numbers (a missing or empty piece is 0); with oneBased 1 bar and
// beat are decreased by 1, and negative fields become 0. The result is marked one-based.
[[nodiscard]] Expected<BarBeatTick> ParsePosition(std::string_view text, int oneBased);

// The error of a typed position whose number, or the tick it leads to, lies beyond 32 bits.
[[nodiscard]] Error PositionOutOfRange(std::string_view text);

}  // namespace qv
