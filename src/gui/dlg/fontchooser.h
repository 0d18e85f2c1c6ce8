#pragma once
// The system font dialog over a font description: screen fonts, opened on the given font;
// on OK the description holds the choice.

#include "qvcore/foundation/logfont.h"

class wxWindow;

namespace qv::gui {

// True when the user chose a font.
bool ChooseFont(wxWindow* parent, LogFont& font);

}  // namespace qv::gui
