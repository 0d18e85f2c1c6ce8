#pragma once
// The "Edit Selected Lyrics" dialog's record: each field shows the value every selected lyric
// shares, or "[multiple]" when they differ; a field left at "[multiple]" changes nothing.

#include <string>

#include "qvcore/foundation/logfont.h"
#include "qvcore/records/combodata.h"

namespace qv::records {

struct SelectedLyricsArgs {
  ComboData staves;  // stave names in song order, "[multiple]" added when they differ
  ComboData tracks;
  int alignment = 3;  // 0 Left, 1 Centre, 2 Right, 3 Leave alone
  std::string text;
  std::string yPosition;       // the stored pitch minus 35
  std::string xOffset;         // in the active units, two decimals
  bool multipleFonts = false;  // while set the fonts stay as they are
  LogFont font;                // the common font; face "[multiple]" when they differ
};

}  // namespace qv::records
