#pragma once
// The screen turns to the page that holds a tick: the insertion marker and the play tracker
// stay on the page they go to. Window thread only.

#include "qvcore/foundation/types.h"

namespace qv {

class IQVContext;

// When the tick is not on the page shown, lays the pages out up to its page, makes that page
// current and marks the display list for rebuilding; whether it turned (the caller repaints).
// A tick on no page leaves the page shown.
bool TurnToPageOf(IQVContext& context, Tick tick);

}  // namespace qv
