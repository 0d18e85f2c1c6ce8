// The display objects of a track on the current page.

#include "qvcore/context/iqvcontext.h"
#include "qvcore/display/idisplayable.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/objectlistutils.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/track.h"

namespace qv {

std::vector<std::shared_ptr<IDisplayable>> Track::CreateDisplayObjects(
    graphics::OutputDeviceType device) const {
  // The song is held only weakly; the lock keeps it alive until both lists have been read, and a
  // track without a song yields no objects.
  const auto owner = song.lock();
  if (!IsShownOn(device) || !owner) return {};
  // The current page is looked up anew on each call of this function, not once here.
  const PageRangeFn pageRange = [this] {
    const PageRange page = context->GetPageDetails().GetPage(context->GetCurrentPage());
    return std::pair<Tick, Tick>{page.startTick, page.endTick};
  };
  const auto self = std::const_pointer_cast<Track>(shared_from_this());
  const Layout& layout = context->GetLayout();
  auto objects = bl::ObjectListUtils::CollectTrackDisplayObjects(
      layout, pageRange, owner->GetNoteList(), device, self);
  auto extras = bl::ObjectListUtils::CollectTrackDisplayObjects(
      layout, pageRange, owner->GetExtrasList(), device, self);
  // Extras follow all the notes in the result, whatever their ticks.
  objects.insert(objects.end(), extras.begin(), extras.end());
  return objects;
}

}  // namespace qv
