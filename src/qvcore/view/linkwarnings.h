#pragma once
// The warning handlers the tie, slur, tuplet and beam tools hand to the notes' joining
// operations: each code shows its message through the main window's warning function; the
// three tie questions go on when the user answers yes or has switched that warning off
// (remembered in the configuration).

#include "qvcore/model/itieable.h"
#include "qvcore/view/imusictool.h"

namespace qv {

class IQVContext;

// Ties, slurs and tuplets.
[[nodiscard]] LinkWarningFn MakeTieWarningHandler(IQVContext* context,
                                                  const ShowWarningFunction& showWarning);
// Beams: every code refuses.
[[nodiscard]] LinkWarningFn MakeBeamWarningHandler(IQVContext* context,
                                                   const ShowWarningFunction& showWarning);

}  // namespace qv
