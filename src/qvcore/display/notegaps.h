#pragma once
// The line gap and note-head width that notes and beams draw with: half size for grace notes.

#include "qvcore/services/iqvcontext.h"

namespace qv {

struct NoteGaps {
  int lineGap;
  int headWidth;
};

[[nodiscard]] inline NoteGaps NoteGapsFor(const IQVContext& context, bool grace) {
  return {grace ? context.GetLineGap() / 2 : context.GetLineGap(),
          grace ? context.GetHeadWidth() / 2 : context.GetHeadWidth()};
}

}  // namespace qv
