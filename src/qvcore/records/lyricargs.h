#pragma once
// The Edit Lyric dialog's record. The X offset stays text; the opener reads it.

#include <string>

#include "qvcore/records/combodata.h"

namespace qv::records {

struct LyricArgs {
  ComboData staves;
  ComboData tracks;
  std::string text;  // the syllable
  int yPosition = 0;
  std::string xOffset;
  bool applyToLine = false;
  int alignment = 0;  // 0 left, 1 centre, 2 right

  bool operator==(const LyricArgs&) const = default;
};

}  // namespace qv::records
