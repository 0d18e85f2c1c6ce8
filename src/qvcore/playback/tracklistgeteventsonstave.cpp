/*
 * Narrows the base walk to one stave by replacing its filter alone.
 */
#include "qvcore/playback/tracklistgeteventsonstave.h"

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/stave.h"

namespace qv {

TrackListGetEventsOnStave::TrackListGetEventsOnStave(const OrderedObjectList* notes,
                                                     std::shared_ptr<Stave> stave)
    : TrackListEventGrabber(notes), stave_(std::move(stave)) {}

bool TrackListGetEventsOnStave::Accepts(const MusicObjectImpl& object) const {
  // Without the null test, an empty stave_ would match objects that have no stave.
  return stave_ && IsPlayableOnVisibleTrack(object) && object.GetStave() == stave_;
}

}  // namespace qv
