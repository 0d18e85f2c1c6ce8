// The song's part of a page build.

#include "qvcore/context/iqvcontext.h"
#include "qvcore/display/idisplayable.h"
#include "qvcore/display/idisplaylist.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/objectlistutils.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/playmarkerset.h"
#include "qvcore/model/song.h"
#include "qvcore/model/track.h"

namespace qv {

void Song::CreateDisplayObjects(graphics::OutputDeviceType device) const {
  const PageRangeFn pageRange = [this] {
    const PageRange page = context->GetPageDetails().GetPage(context->GetCurrentPage());
    return std::pair<Tick, Tick>{page.startTick, page.endTick};
  };
  DisplayObjects objects =
      bl::ObjectListUtils::CollectDisplayObjectsInRange(GetGlobalsList(), device, pageRange);
  auto append = [&objects](const DisplayObjects& more) {
    objects.insert(objects.end(), more.begin(), more.end());
  };
  for (const auto& track : GetTracks()) {
    append(track->CreateDisplayObjects(device));
    for (const auto& text : GetTextList()) {
      if (text && text->GetTrack() == track) append(text->CreateDisplayObjects(device));
    }
  }
  append(GetPlayMarkers().CreateDisplayObjects(device));
  context->GetDisplayList().AddObjects(objects);
}

}  // namespace qv
