#pragma once
// The colours of the bars, palettes and their bit buttons: the bars' background and the
// rounded frame that a button shows behind its picture in any state but released.

#include "platform/gdi/gdiconstants.h"

namespace qv {

inline constexpr gdi::ColorRef kBarBackground = gdi::Rgb(207, 214, 229);
inline constexpr gdi::ColorRef kButtonFramePen = gdi::Rgb(207, 96, 6);
inline constexpr gdi::ColorRef kButtonHighlight = gdi::Rgb(252, 196, 115);

}  // namespace qv
