#pragma once
// The page window's scroller follows the page: its units, line sizes and track mode from the
// settings, its page sizes from the client area and its ranges from the page's size on the
// screen. Window thread only.

#include "drawing/pagedrawing.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/view/scroller.h"
#include "qvcore/view/viewsettings.h"

namespace qv {

// What a fit changed: the scroll bars need setting again; the scroll position moved (it is
// kept within a smaller range), so the page moved under the window.
struct ScrollerFit {
  bool barsChanged = false;
  bool moved = false;
};

// The ranges cover the page's pixels in whole units, rounded up.
ScrollerFit FitScrollerToPage(Scroller& scroller, const ScrollerSettings& settings,
                              geom::Size<int> client, const graphics::win::ScreenPage& page);

}  // namespace qv
