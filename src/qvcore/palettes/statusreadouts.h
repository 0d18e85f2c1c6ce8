#pragma once
// The status line's readouts of the score position under the mouse: the page, the stave, the
// position (bar:beat:tick or plain ticks) and the pitch (MIDI number, note name or drum name),
// and where its fields fit. Window thread only.

#include <optional>
#include <string>

#include "qvcore/foundation/cursorlocation.h"
#include "qvcore/foundation/types.h"

namespace qv {

class IQVContext;

// The position text: "{bar}:{beat}:{tick}" from one with "Preferences.ShowBarBeatTick" on,
// else the decimal tick.
[[nodiscard]] std::string StatusBeatText(const IQVContext& context, Tick tick);

// The pitch text at the location: nothing when its stave is none of the song's or the stave's
// clef cannot be found (logged); an empty text, not logged, for a stave that has no clef yet.
// drum: the drum display's names in place of pitches.
[[nodiscard]] std::optional<std::string> StatusPitchText(const IQVContext& context,
                                                         const CursorLocation& location, bool drum);

// The stave's name; empty without a stave.
[[nodiscard]] std::string StatusStaveText(const CursorLocation& location);

// All four texts of one cursor location; pitch is empty when StatusPitchText gives nothing.
struct StatusTexts {
  std::string page;
  std::string stave;
  std::string beat;
  std::optional<std::string> pitch;
};
[[nodiscard]] StatusTexts StatusTextsAt(const IQVContext& context, const CursorLocation& location,
                                        bool drum);

}  // namespace qv
