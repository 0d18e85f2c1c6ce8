#pragma once
// The mouse cursors of the editing tools: the toolkit's arrow and cross, and the program's own
// 32 by 32 pictures drawn in code, each with its hot spot. Made once and kept.

#include <wx/cursor.h>

#include "qvcore/view/imusictool.h"

namespace qv {

[[nodiscard]] const wxCursor& ToolCursorOf(ToolCursor cursor);

}  // namespace qv
