#pragma once
// The shared editing state the context keeps: the position the editing tools track and the
// insertion-marker position, whose tick is where paste, merge and the region edits start and
// whose stave is the current stave.

#include "qvcore/foundation/cursorlocation.h"

namespace qv::records {

struct EditState {
  CursorLocation toolPosition;
  CursorLocation markerPosition;
};

}  // namespace qv::records
