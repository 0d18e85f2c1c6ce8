#include "qvcore/view/pageturn.h"

#include "qvcore/model/pagedetails.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

bool TurnToPageOf(IQVContext& context, Tick tick) {
  PageDetails& pages = context.GetPageDetails();
  // Playing and stepping stay on the page shown nearly always: no walk through the pages then.
  const PageRange shown = pages.GetPage(context.GetCurrentPage());
  if (shown.startTick <= tick && tick < shown.endTick) return false;
  const int page = pages.PageForTick(graphics::OutputDeviceType::Display, tick);
  if (page <= 0 || page == context.GetCurrentPage()) return false;
  pages.GotoPage(graphics::OutputDeviceType::Display, page);
  context.SetCurrentPage(page);
  context.GetDisplayList().SetNeedsRebuild(true);
  return true;
}

}  // namespace qv
