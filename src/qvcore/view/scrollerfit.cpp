/*
 * Applies the settings and the client size to a scroller, derives its ranges from the page, and
 * finds what changed by comparing it with a copy taken beforehand.
 */
#include "qvcore/view/scrollerfit.h"

#include <algorithm>
#include <cmath>

namespace qv {

ScrollerFit FitScrollerToPage(Scroller& scroller, const ScrollerSettings& settings,
                              geom::Size<int> client, const graphics::win::ScreenPage& page) {
  const Scroller before = scroller;
  scroller.SetUnits(settings.units.x, settings.units.y);
  scroller.SetLineSizes(settings.lines.x, settings.lines.y);
  scroller.SetTrackMode(settings.trackMode);
  scroller.SetClientSize(client);
  // The unit is read back from the scroller, so SetUnits must run first. A negative page size
  // counts as 0; 1001 pixels at a unit of 10 give 101 units.
  scroller.SetRange(static_cast<int>(std::ceil(std::max(page.width, 0.0) / scroller.X().unit)),
                    static_cast<int>(std::ceil(std::max(page.height, 0.0) / scroller.Y().unit)));
  const bool moved = before.Origin() != scroller.Origin();
  const bool barsChanged =
      moved || before.X().range != scroller.X().range || before.Y().range != scroller.Y().range ||
      before.X().page != scroller.X().page || before.Y().page != scroller.Y().page;
  return {barsChanged, moved};
}

}  // namespace qv
