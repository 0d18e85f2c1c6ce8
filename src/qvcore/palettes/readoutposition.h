#pragma once
// The player bar's readout as text: a tick shown as bar:beat:tick under the song's time
// signatures, and a typed position read back into a tick through the same time map.

#include <string>
#include <string_view>

#include "qvcore/foundation/barbeattick.h"
#include "qvcore/foundation/error.h"
#include "qvcore/foundation/types.h"

namespace qv {

class IQVContext;

// "{bar}:{beat}:{tick}", bar and beat raised by one when the record counts from one; the
// relative mark is not shown.
[[nodiscard]] std::string FormatPosition(const BarBeatTick& position);

// The readout's text of a tick, bar and beat counted from one.
[[nodiscard]] std::string ReadoutText(const IQVContext& context, Tick tick);

// A typed position ("3:2:0", "3", "960T") as a tick of the song. Relative positions, texts
// that are no position and positions beyond the tick range are errors.
[[nodiscard]] Expected<Tick> ReadoutTick(const IQVContext& context, std::string_view text);

}  // namespace qv
