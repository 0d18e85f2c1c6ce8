#pragma once
// What the lyrics editor hands to the song for every selected lyric; an empty text or an
// absent value leaves that field unchanged.

#include <cstdint>
#include <optional>
#include <string>

#include "qvcore/foundation/logfont.h"

namespace qv::dlg {

struct SelectedLyricsArgs {
  std::string staveName;
  std::string trackName;
  std::optional<std::int32_t> alignment;
  std::string text;
  std::optional<std::int32_t> pitchPosition;
  std::optional<double> xOffset;  // in the units shown in the dialogs
  std::optional<LogFont> font;
};

}  // namespace qv::dlg
