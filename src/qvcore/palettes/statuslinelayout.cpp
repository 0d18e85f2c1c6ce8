/*
 * Places the fields in two steps. FromConfig reads the widths and sets what does not depend on the
 * pitch display; Fit then sets the pitch width, the stave's x and which fields show. Fit must run
 * again when the client width or the drum display changes.
 */
#include "qvcore/palettes/statuslinelayout.h"

#include <algorithm>

#include "qvcore/foundation/iconfig.h"

namespace qv {

StatusLineLayout StatusLineLayout::FromConfig(const IConfig& config) {
  StatusLineLayout layout;
  layout.beat.width = config.GetInt32("StatusLine.beatWidth", 100);
  layout.stave.width = config.GetInt32("StatusLine.TitleWidth", 180);
  layout.track.width = config.GetInt32("StatusLine.TitleWidth", 180);
  layout.notePitchWidth = config.GetInt32("StatusLine.m_pitchOrDrumWidth", 100);
  layout.drumWidth = config.GetInt32("StatusLine.DrumWidth", 180);
  layout.pageNumberWidth = config.GetInt32("StatusLine.PageNumWidth", 30);
  const int buttons = 4 * kButtonWidth;
  layout.track.x = buttons + 4;
  layout.track.labelWidth = 44;
  layout.beat.x = buttons + layout.track.width + 14;
  layout.beat.labelWidth = 38;
  layout.stave.labelWidth = 44;
  // The 24 is the 4 before the track plus two gaps of 10; with the default widths this is 120 +
  // 180 + 100 + 24 = 424.
  layout.pitch.x = buttons + layout.track.width + layout.beat.width + 24;
  return layout;
}

void StatusLineLayout::Fit(int clientWidth, int buttonWidth, bool drum) {
  pageButtonWidth = buttonWidth;
  pitch.width = drum ? drumWidth : notePitchWidth;
  pitch.labelWidth = drum ? 38 : 44;
  stave.x = pitch.x + pitch.width + 10;
  const int reserve = pageNumberWidth + 2 * buttonWidth;
  for (StatusField* field : {&track, &beat, &pitch, &stave}) {
    // With the defaults and no drum display the stave needs 534 + 180 + 5 + 90 = 809, so it shows
    // from a width of 810.
    field->shown = field->x + field->width + 5 + reserve < clientWidth;
  }
  pageButtonX = std::max(clientWidth - 2 * buttonWidth - pageNumberWidth, kMinPageButtonX);
}

}  // namespace qv
