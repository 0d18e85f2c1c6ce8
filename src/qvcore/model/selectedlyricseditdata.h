#pragma once
// What the song applies to every selected lyric at once; an empty text or an absent value
// leaves that field unchanged.

#include <cstdint>
#include <optional>
#include <string>

#include "qvcore/foundation/logfont.h"

namespace qv {

struct SelectedLyricsEditData {
  std::string staveName;
  std::string trackName;
  std::optional<std::int32_t> alignment;  // 0 left, 1 centred, 2 right
  std::string text;
  std::optional<std::int32_t> pitchPosition;  // the stored pitch minus 35
  std::optional<double> xOffset;              // in the units shown in the dialogs
  std::optional<LogFont> font;

  bool operator==(const SelectedLyricsEditData&) const = default;
};

}  // namespace qv
